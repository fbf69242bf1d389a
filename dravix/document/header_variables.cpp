#include "dravix/document/header_variables.hpp"

namespace dravix {

std::span<const HeaderField> header_fields() {
    static const HeaderField FIELDS[] = {
#define DRAVIX_HEADER_VAR(member, name, type, value, dxf) {name, dxf, &HeaderVariables::member},
#include "dravix/document/header_variables_data.inc"
#undef DRAVIX_HEADER_VAR
    };
    return FIELDS;
}

const HeaderField* find_header_field(std::string_view name) {
    for (const auto& f : header_fields())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace dravix
