// Arrowhead names to the standard block names files use for them.
#include <array>
#include <cctype>

#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"
#include "quorvane/render/arrowheads.hpp"

namespace quorvane::io::dxf_ext {

namespace {

using render::dim::arrowheads::BLOCK_NAMES;

bool underscore_word(std::string_view s) {
    if (s.size() < 2 || s[0] != '_') return false;
    for (char c : s.substr(1)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80 || !std::isalnum(u)) return false;
    }
    return true;
}

}  // namespace

std::optional<std::pair<std::string, std::uint8_t>> arrow_block_name(std::string_view name) {
    const std::string_view t = ostrel::base::trim_ascii(name);
    if (t.empty()) return std::nullopt;
    const auto known = render::dim::arrowheads::find(t);
    if (!known) return std::nullopt;
    const auto kind = static_cast<std::uint8_t>(*known);
    return std::pair{underscore_word(t) ? std::string(t) : std::string(BLOCK_NAMES[kind]), kind};
}

}  // namespace quorvane::io::dxf_ext
