#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/linpat/lin_pat.hpp"
#include "ostrel/linpat/lin_pat_detail.hpp"

namespace ostrel::linpat {

namespace detail {

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

std::vector<Line> split_lines(std::string_view text) {
    while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Line> lines;
    std::size_t number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(pos, end - pos);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back({++number, line});
        pos = end + 1;
    }
    return lines;
}

bool has_control(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const auto ch = base::utf8_at(s, pos);
        if (is_control(ch.cp)) return true;
        pos += ch.len;
    }
    return false;
}

}  // namespace detail

template <class Definition>
void Parsed<Definition>::warn(std::size_t line, std::string_view message) {
    if (warnings.size() < kMaxWarnings)
        warnings.push_back(fmt::format("line {}: {}", line, message));
    else if (warnings.size() == kMaxWarnings)
        warnings.emplace_back("more problems not listed");
}

template struct Parsed<LinDefinition>;
template struct Parsed<PatDefinition>;

std::expected<std::pair<std::string, std::string>, LinPatError> header(std::string_view rest) {
    const auto comma = rest.find(',');
    const auto name = base::trim_unicode(rest.substr(0, comma));
    const auto desc = comma == std::string_view::npos ? std::string_view{} : base::trim_unicode(rest.substr(comma + 1));
    if (name.empty()) return std::unexpected(LinPatError("a definition without a name"));
    if (base::utf8_length(name) >= 256 || detail::has_control(name))
        return std::unexpected(LinPatError("a definition name that is too long or has control characters"));
    std::string description;
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < desc.size() && kept < 255;) {
        const auto ch = base::utf8_at(desc, pos);
        if (!detail::is_control(ch.cp)) {
            base::append_utf8(description, ch.cp);
            ++kept;
        }
        pos += ch.len;
    }
    return std::pair{std::string(name), std::move(description)};
}

std::optional<double> number(std::string_view text) {
    const auto x = base::parse_real(base::trim_unicode(text));
    if (!x || !std::isfinite(*x) || std::fabs(*x) > kMaxNumber) return std::nullopt;
    return *x;
}

std::optional<double> angle(std::string_view text) {
    std::string t = base::to_ascii_lower(base::trim_unicode(text));
    char unit = 'd';
    if (!t.empty() && (t.back() == 'd' || t.back() == 'g' || t.back() == 'r')) {
        unit = t.back();
        t.pop_back();
    }
    const auto x = base::parse_real(base::trim_unicode(t));
    if (!x || !std::isfinite(*x) || std::fabs(*x) > kMaxAngle) return std::nullopt;
    if (unit == 'd') return *x * std::numbers::pi / 180.0;
    if (unit == 'g') return *x * std::numbers::pi / 200.0;
    return *x;
}

}  // namespace ostrel::linpat
