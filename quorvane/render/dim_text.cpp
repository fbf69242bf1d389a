#include "quorvane/render/dim_text.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::render::dim::text {

namespace {

constexpr std::string_view DIAMETER = "\xE2\x8C\x80";  // U+2300

bool only_of(std::string_view s, std::string_view chars) { return s.find_first_not_of(chars) == std::string_view::npos; }

// Appends as much of `piece` as fits under the cap; false once the cap is hit.
bool append_capped(std::string& out, std::string_view piece) {
    if (out.size() + piece.size() <= MAX_TEXT) {
        out += piece;
        return true;
    }
    out += ostrel::base::utf8_prefix_bytes(piece, MAX_TEXT - out.size());
    return false;
}

std::string capped(std::string_view a, std::string_view b) {
    std::string out;
    if (append_capped(out, a)) append_capped(out, b);
    return out;
}

std::string fmt_mtext(const units::LinearFormat& f, double v) { return units::format_linear(f, v).mtext; }

// The stack height factor of tolerances and limits: DIMTFAC relative to 0.7.
std::string stack_height(const doc::DimStyle& s) {
    const double f = std::isfinite(s.tol_scale) && s.tol_scale > 0.0 ? s.tol_scale / 0.7 : 1.0 / 0.7;
    return units::format_decimal(4, units::NO_TRAILING_ZEROS, ".", f) + "x";
}

std::string tolerance_part(const doc::DimStyle& s) {
    units::LinearFormat f = primary_format(s);
    f.decimals = s.tol_decimals;
    f.zero_suppression = s.tol_zero_suppression;
    const auto slot = s.post.find("<>");
    const std::string suffix = slot == std::string::npos ? s.post : s.post.substr(slot + 2);
    if (std::abs(s.tol_plus - s.tol_minus) < 1e-12) return "%%p" + fmt_mtext(f, s.tol_plus) + suffix;
    std::string upper = fmt_mtext(f, s.tol_plus) + suffix;
    if (!only_of(upper, "0.,")) upper.insert(0, "+");
    std::string lower = fmt_mtext(f, s.tol_minus) + suffix;
    if (s.tol_minus < 0.0) {
        lower.erase(0, lower.find_first_not_of('-'));
        lower.insert(0, "+");
    } else if (!only_of(lower, "0.,")) {
        lower.insert(0, "-");
    }
    const std::string align = s.tol_just == 1 ? "" : "\\A" + std::to_string(std::min<int>(s.tol_just, 2)) + ";";
    return "{\\H" + stack_height(s) + ";" + align + "\\S" + upper + "^" + lower + ";}";
}

units::LinearFormat alternate_format(const doc::DimStyle& s) {
    units::LinearFormat f = primary_format(s);
    f.round = s.alt_round;
    f.decimals = s.alt_decimals;
    f.zero_suppression = s.alt_zero_suppression;
    if (s.alt_unit >= 1 && s.alt_unit <= 5) {
        f.unit = s.alt_unit;
    } else if (s.alt_unit == 6 || s.alt_unit == 7) {
        f.unit = s.alt_unit == 6 ? units::ARCHITECTURAL : units::FRACTIONAL;
        f.fraction_format = 2;
    } else {
        f.unit = units::DECIMAL;
    }
    return f;
}

}  // namespace

units::LinearFormat primary_format(const doc::DimStyle& s) {
    return {s.decimal_separator, s.round, s.linear_unit, s.decimals, s.zero_suppression, s.fraction_format};
}

std::string linear_text(const doc::Dimension& d, const doc::DimStyle& s, std::string_view prefix, double value) {
    const double v = value * s.linear_factor;
    const units::LinearFormat f = primary_format(s);
    std::string out;
    if (s.limits) {
        out = "{\\H" + stack_height(s) + ";\\S" + fmt_mtext(f, v + s.tol_plus) + "^" + fmt_mtext(f, v - s.tol_minus) + ";}";
    } else {
        out = capped(prefix, fmt_mtext(f, v));
    }
    out = post(s.post, out);
    if (s.tolerance && !s.limits) out = capped(out, tolerance_part(s));
    if (s.alt) out = capped(out, " [" + post(s.alt_post, fmt_mtext(alternate_format(s), v * s.alt_factor)) + "]");
    return user_text(d, out);
}

std::string user_text(const doc::Dimension& d, std::string_view composed) {
    if (d.text.empty()) return inspected(composed, d);
    if (ostrel::base::trim_unicode(d.text).empty()) return inspected("", d);
    return inspected(bounded_replace(d.text, composed), d);
}

std::string post(std::string_view post_text, std::string_view value) {
    if (post_text.find("<>") != std::string_view::npos) return bounded_replace(post_text, value);
    return capped(value, post_text);
}

std::string bounded_replace(std::string_view templ, std::string_view replacement) {
    std::string out;
    while (true) {
        const auto slot = templ.find("<>");
        if (!append_capped(out, templ.substr(0, slot)) || slot == std::string_view::npos) return out;
        if (!append_capped(out, replacement)) return out;
        templ.remove_prefix(slot + 2);
    }
}

std::string inspected(std::string_view text, const doc::Dimension& d) {
    if (!d.marks.inspect) return std::string(text);
    std::string out;
    for (const std::string_view part : {std::string_view(d.marks.inspect->label), text, std::string_view(d.marks.inspect->rate)}) {
        if (part.empty()) continue;
        if (!out.empty() && !append_capped(out, "  ")) break;
        if (!append_capped(out, part)) break;
    }
    return out;
}

std::string format_linear_value(const doc::DimStyle& s, double value) {
    return units::format_linear(primary_format(s), value * s.linear_factor).plain;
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

}  // namespace quorvane::render::dim::text
