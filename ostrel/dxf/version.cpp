#include "ostrel/dxf/version.hpp"

#include <array>
#include <cstdint>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"

namespace ostrel::dxf::version {

namespace {

constexpr std::array<std::string_view, 6> kCodes = {"AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};
constexpr std::array<std::string_view, 6> kYears = {"2000", "2004", "2007", "2010", "2013", "2018"};


std::optional<Version> by_code(std::string_view t) {
    if (t.size() != 6) return std::nullopt;
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < 6 && same; ++k) same = base::ascii_upper(t[k]) == kCodes[i][k];
        if (same) return static_cast<Version>(i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Version> for_acadver(std::string_view text) {
    const auto t = base::trim_unicode(text);
    if (auto v = by_code(t)) return v;
    if (t.size() < 3 || base::ascii_upper(t[0]) != 'A' || base::ascii_upper(t[1]) != 'C') return std::nullopt;
    const auto digits = t.substr(2);
    if (digits.front() == '+') return std::nullopt;  // digits only, no sign
    const auto n = base::parse_u64(digits);
    if (!n || *n > 0xFFFFFFFFu) return std::nullopt;
    if (*n <= 1017) return Version::R2000;
    if (*n <= 1020) return Version::R2004;
    if (*n <= 1023) return Version::R2007;
    if (*n <= 1026) return Version::R2010;
    if (*n <= 1031) return Version::R2013;
    return Version::R2018;
}

std::optional<Version> parse(std::string_view text) {
    const auto t = base::trim_unicode(text);
    if (t.empty()) return std::nullopt;
    const auto year = (t.front() == 'R' || t.front() == 'r') ? t.substr(1) : t;
    for (std::size_t i = 0; i < kYears.size(); ++i)
        if (year == kYears[i]) return static_cast<Version>(i);
    return by_code(t);
}

std::string_view display(Version v) { return kYears[static_cast<std::size_t>(v)]; }

}  // namespace ostrel::dxf::version
