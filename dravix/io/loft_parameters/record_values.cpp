#include "dravix/io/loft_parameters/record_values.hpp"

namespace dravix::loft_parameters {

std::optional<std::int64_t> small_integer(const XRecordEntry& e) {
    if (const auto* v = std::get_if<std::uint8_t>(&e.value)) return *v;
    if (const auto* v = std::get_if<std::int16_t>(&e.value)) return *v;
    if (const auto* v = std::get_if<std::int32_t>(&e.value)) return *v;
    return std::nullopt;
}

const XRecordEntry* first_with_code(const std::vector<XRecordEntry>& entries, std::int32_t code) {
    for (const auto& e : entries)
        if (e.code == code) return &e;
    return nullptr;
}

std::optional<std::int64_t> first_integer(const std::vector<XRecordEntry>& entries, std::int32_t code) {
    const XRecordEntry* e = first_with_code(entries, code);
    return e ? small_integer(*e) : std::nullopt;
}

bool has_format_version(const std::vector<XRecordEntry>& entries) {
    return first_integer(entries, 90) == RECORD_FORMAT_VERSION;
}

}  // namespace dravix::loft_parameters
