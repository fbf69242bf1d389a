// The releases the codec reads and writes, ordered oldest first so that "this
// release or older" is a comparison.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dravix {

enum class DxfVersion : std::uint8_t {
    Unknown = 0, AC1009, AC1012, AC1014, AC1015, AC1018, AC1021, AC1024, AC1027, AC1032,
};

// Exactly six bytes, "AC10" or "AD10" then the release's two digits; case-sensitive.
std::optional<DxfVersion> parse_dxf_version(std::string_view text);
// "UNKNOWN" or the release code.
std::string_view display_text(DxfVersion v);
// As display_text, but "Unknown" for the unknown release (the statistics' form).
std::string_view version_name(DxfVersion v);

}  // namespace dravix
