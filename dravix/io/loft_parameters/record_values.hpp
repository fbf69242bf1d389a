// Reading the values of the round-trip records back: integers of any of the
// three small widths, and the first entry of a group wherever it stands.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dravix/objects/dictionary.hpp"

namespace dravix::loft_parameters {

inline constexpr std::int32_t RECORD_FORMAT_VERSION = 1;

// An 8-, 16- or 32-bit integer entry's value; none for any other kind.
std::optional<std::int64_t> small_integer(const XRecordEntry& e);
const XRecordEntry* first_with_code(const std::vector<XRecordEntry>& entries, std::int32_t code);
// The first entry of the group as a small integer; none when absent or of another kind.
std::optional<std::int64_t> first_integer(const std::vector<XRecordEntry>& entries, std::int32_t code);
// Whether the first group-90 entry is the small integer 1.
bool has_format_version(const std::vector<XRecordEntry>& entries);

}  // namespace dravix::loft_parameters
