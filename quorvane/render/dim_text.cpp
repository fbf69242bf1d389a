#include "quorvane/render/dim_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>


namespace quorvane::render::dim::text {

namespace {

constexpr std::string_view DIAMETER = "\xE2\x8C\x80";  // U+2300

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

std::string number_text(double value, const doc::DimStyle& style) {
    const int decimals = std::clamp<int>(style.decimals, 0, 8);
    std::string s = fmt::format("{:.{}f}", finite_or(value, 0.0), decimals);
    // A negative value that rounds to zero shows no sign.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    const auto dot_at = s.find('.');
    if (dot_at != std::string::npos && style.decimal_separator != ".") s.replace(dot_at, 1, style.decimal_separator);
    return s;
}

std::size_t chars(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string measured_text(const doc::Dimension& d, const doc::DimStyle& style, double value) {
    std::string measured = number_text(value * finite_or(style.linear_factor, 1.0), style);
    if (d.kind.kind() == doc::DimKind::Kind::Diameter) measured = "%%c" + measured;
    if (d.kind.kind() == doc::DimKind::Kind::Radius) measured = "R" + measured;
    const std::string& post = style.post;
    const auto slot = post.find("<>");
    if (slot == std::string::npos) measured += post;
    else measured = post.substr(0, slot) + measured + post.substr(slot + 2);
    if (d.text.empty()) return measured;
    if (d.text == " ") return {};
    std::string user = d.text;
    if (const auto at = user.find("<>"); at != std::string::npos) user.replace(at, 2, measured);
    return user;
}

std::string decode_controls(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i, 2) == "%%" && i + 2 < s.size()) {
            const char c = s[i + 2];
            const std::string_view sub = c == 'c' || c == 'C'   ? DIAMETER
                                         : c == 'd' || c == 'D' ? std::string_view("\xC2\xB0")
                                         : c == 'p' || c == 'P' ? std::string_view("\xC2\xB1")
                                         : c == '%'             ? std::string_view("%")
                                                                : std::string_view();
            if (!sub.empty()) {
                out += sub;
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string encode_mtext(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i, DIAMETER.size()) == DIAMETER) {
            out += "%%c";
            i += DIAMETER.size() - 1;
        } else if (s[i] == '%' && i + 1 < s.size() && (s[i + 1] == '%' || s.substr(i + 1, DIAMETER.size()) == DIAMETER)) {
            out += "%%%";
        } else {
            out += s[i];
        }
    }
    return out;
}

std::pair<double, double> estimate_size(std::string_view contents, double height, double width_factor) {
    if (contents.empty()) return {0.0, 0.0};
    std::size_t longest = 0, lines = 0, start = 0;
    while (true) {
        const std::size_t brk = contents.find("\\P", start);
        longest = std::max(longest, chars(contents.substr(start, brk == std::string_view::npos ? brk : brk - start)));
        ++lines;
        if (brk == std::string_view::npos) break;
        start = brk + 2;
    }
    const double big = std::numeric_limits<double>::max();
    const double w = 0.6 * height * width_factor * static_cast<double>(longest), h = height * static_cast<double>(lines);
    return {std::isfinite(w) ? w : big, std::isfinite(h) ? h : big};
}

}  // namespace quorvane::render::dim::text
