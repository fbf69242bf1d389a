// Arrowhead names to the standard block names files use for them.
#include <array>
#include <cctype>

#include "quorvane/io/dxf_ext_detail.hpp"
#include "quorvane/io/dxf_ext_dimvars.hpp"

namespace quorvane::io::dxf_ext {

namespace {

constexpr std::array<std::string_view, 20> BLOCK_NAMES{
    "_ClosedFilled", "_ClosedBlank", "_Closed",  "_Dot",       "_DotSmall",  "_DotBlank",     "_Oblique",
    "_ArchTick",     "_Open",        "_Open90",  "_Open30",    "_Origin",    "_Origin2",      "_Small",
    "_BoxFilled",    "_BoxBlank",    "_DatumFilled", "_DatumBlank", "_Integral", "_None"};

struct Alias {
    std::string_view name;
    std::uint8_t kind;
};
constexpr std::array<Alias, 10> ALIASES{{{"filled", 0},
                                         {"blank", 1},
                                         {"tick", 7},
                                         {"architecturaltick", 7},
                                         {"rightangle", 9},
                                         {"originindicator", 11},
                                         {"originindicator2", 12},
                                         {"box", 15},
                                         {"datumtrianglefilled", 16},
                                         {"datumtriangle", 17}}};

// Leading underscores removed, then only ASCII letters and digits, lowered.
std::string normalised(std::string_view name) {
    std::size_t i = 0;
    while (i < name.size() && name[i] == '_') ++i;
    std::string out;
    for (; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x80 && std::isalnum(c)) out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// The arrowhead kind of a name; 0 (closed filled) for names it does not know.
std::uint8_t arrowhead_kind(std::string_view name) {
    const std::string n = normalised(name);
    for (std::size_t k = 0; k < BLOCK_NAMES.size(); ++k) {
        if (normalised(BLOCK_NAMES[k]) == n) return static_cast<std::uint8_t>(k);
    }
    for (const Alias& a : ALIASES) {
        if (a.name == n) return a.kind;
    }
    return 0;
}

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
    const std::string_view t = detail::trim(name);
    if (t.empty()) return std::nullopt;
    const std::uint8_t kind = arrowhead_kind(t);
    if (kind == 0) {
        const std::string n = normalised(t);
        if (n != "filled" && n != "closedfilled") return std::nullopt;
    }
    return std::pair{underscore_word(t) ? std::string(t) : std::string(BLOCK_NAMES[kind]), kind};
}

}  // namespace quorvane::io::dxf_ext
