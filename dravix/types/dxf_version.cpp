#include "dravix/types/dxf_version.hpp"

#include <array>

namespace dravix {
namespace {

constexpr std::array<std::string_view, 10> CODES = {"UNKNOWN", "AC1009", "AC1012", "AC1014", "AC1015",
                                                    "AC1018",  "AC1021", "AC1024", "AC1027", "AC1032"};

}  // namespace

std::optional<DxfVersion> parse_dxf_version(std::string_view text) {
    if (text.size() != 6) return std::nullopt;
    auto prefix = text.substr(0, 4);
    if (prefix != "AC10" && prefix != "AD10") return std::nullopt;
    for (std::size_t i = 1; i < CODES.size(); ++i)
        if (CODES[i].substr(4) == text.substr(4)) return static_cast<DxfVersion>(i);
    return std::nullopt;
}

std::string_view display_text(DxfVersion v) {
    auto i = static_cast<std::size_t>(v);
    return i < CODES.size() ? CODES[i] : CODES[0];
}

std::string_view version_name(DxfVersion v) { return v == DxfVersion::Unknown ? "Unknown" : display_text(v); }

}  // namespace dravix
