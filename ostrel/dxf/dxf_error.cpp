#include "ostrel/dxf/dxf_error.hpp"

#include <cstdlib>

#include <fmt/format.h>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"

namespace ostrel::dxf {

DxfError DxfError::bad_group_code(std::uint64_t line, std::string text) {
    DxfError e;
    e.kind = Kind::BadGroupCode;
    e.line = line;
    e.text = std::move(text);
    return e;
}

DxfError DxfError::unexpected_eof() {
    DxfError e;
    e.kind = Kind::UnexpectedEof;
    return e;
}

DxfError DxfError::too_large(std::uint64_t count, std::uint64_t limit) {
    DxfError e;
    e.kind = Kind::TooLarge;
    e.count = count;
    e.limit = limit;
    return e;
}

DxfError DxfError::out_of_memory(std::uint64_t count) {
    DxfError e;
    e.kind = Kind::OutOfMemory;
    e.count = count;
    return e;
}

std::string DxfError::message() const {
    switch (kind) {
        case Kind::NotDxf: return "not a DXF file";
        case Kind::BadGroupCode: return fmt::format("line {}: bad group code `{}`", line, text);
        case Kind::UnexpectedEof: return "unexpected end of file";
        case Kind::TooLarge:
            return fmt::format(
                "drawing too large: {} DXF group codes, more than the {} Quorvane reads (set "
                "QUORVANE_MAX_DXF_TAGS to read more)",
                count, limit);
        case Kind::OutOfMemory:
            return fmt::format("not enough memory to read this drawing's {} DXF group codes", count);
    }
    return {};
}

std::uint64_t max_tags() {
    const char* raw = std::getenv("QUORVANE_MAX_DXF_TAGS");
    if (raw == nullptr || !base::is_valid_utf8(raw)) return kDefaultMaxTags;
    std::string digits;
    for (char c : base::trim_unicode(raw))
        if (c != '_') digits += c;
    const auto n = base::parse_u64(digits);
    return n && *n != 0 ? *n : kDefaultMaxTags;
}

}  // namespace ostrel::dxf
