#include "quorvane/doc/styles/cellstyle.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc {

namespace {

constexpr double DEFAULT_TEXT_HEIGHT = 0.18;
constexpr double MAX_SIZE = 1e9;
constexpr std::size_t MAX_NAME_CHARS = 255;
constexpr double TITLE_SCALE = 1.4;

double clean_height(double h) { return std::isfinite(h) && h > 0.0 ? std::min(h, MAX_SIZE) : DEFAULT_TEXT_HEIGHT; }

double clean_margin(double m) { return std::isfinite(m) && m >= 0.0 ? std::min(m, MAX_SIZE) : 0.0; }

// Fixed-point text with exactly `places` decimals, rounded from the exact
// binary value with ties to even; empty when the value cannot be shown.
std::string fixed(double v, int places) {
    if (!std::isfinite(v)) return {};
    std::array<char, 400> buf;  // 309 integer digits, sign, point and 8 decimals fit
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, places);
    if (ec != std::errc{}) return {};
    return std::string(buf.data(), end);
}

// "2.500" -> "2.5", "3.000" -> "3", "-0.00" -> "0".
std::string strip_zeros(std::string s) {
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") return "0";
    return s;
}

}  // namespace

bool CellStyle::is_builtin(std::string_view name) {
    return names_equal(name, "Title") || names_equal(name, "Header") || names_equal(name, "Data");
}

CellStyle CellStyle::sanitized() const {
    CellStyle s = *this;
    s.text_height = clean_height(text_height);
    s.margin_h = clean_margin(margin_h);
    s.margin_v = clean_margin(margin_v);
    if (s.align == 0 || s.align > 9) s.align = 4;
    s.precision = std::min(s.precision, MAX_PRECISION);
    s.name = std::string(ostrel::base::utf8_prefix(ostrel::base::trim_unicode(name), MAX_NAME_CHARS));
    if (ostrel::base::trim_unicode(text_style).empty()) s.text_style = "Standard";
    return s;
}

std::string CellStyle::format_number(double value) const {
    constexpr std::string_view NOT_SHOWN = "#NUM";
    const int places = std::min(precision, MAX_PRECISION);
    const bool percent = format == CellFormat::Percent;
    std::string text = fixed(percent ? value * 100.0 : value, places);
    if (!std::isfinite(value) || text.empty()) return std::string{NOT_SHOWN};
    switch (format) {
        case CellFormat::Decimal: return text;
        case CellFormat::Percent: return text + "%";
        case CellFormat::General:
        case CellFormat::Text: return strip_zeros(std::move(text));
    }
    return text;
}

std::optional<CellStyle> TableStyle::base_cell_style(std::string_view name) const {
    CellStyle s;
    s.text_height = text_height;
    s.margin_h = margin;
    s.margin_v = margin;
    if (names_equal(name, "Data")) {
        s.name = "Data";
        s.align = 4;
    } else if (names_equal(name, "Header")) {
        s.name = "Header";
        s.align = 5;
    } else if (names_equal(name, "Title")) {
        s.name = "Title";
        s.text_height = TITLE_SCALE * text_height;
        s.align = 5;
        s.merge = true;
    } else {
        return std::nullopt;
    }
    return s;
}

CellStyle TableStyle::cell_style(std::string_view name) const {
    auto stored = [&](std::string_view n) {
        return std::ranges::find_if(cell_styles, [&](const CellStyle& s) { return names_equal(s.name, n); });
    };
    if (auto it = stored(name); it != cell_styles.end()) return *it;
    if (auto base = base_cell_style(name)) return *base;
    if (auto it = stored("Data"); it != cell_styles.end()) return *it;
    return *base_cell_style("Data");
}

bool TableStyle::set_cell_style(const CellStyle& style) {
    CellStyle clean = style.sanitized();
    std::erase_if(cell_styles, [&](const CellStyle& s) { return names_equal(s.name, clean.name); });
    if (auto base = base_cell_style(clean.name)) {
        base->name = clean.name;
        if (*base == clean) return true;
    }
    if (cell_styles.size() >= MAX_CELL_STYLES) return false;
    cell_styles.push_back(std::move(clean));
    return true;
}

std::vector<std::string> TableStyle::cell_style_names() const {
    std::vector<std::string> names{"Title", "Header", "Data"};
    for (const CellStyle& s : cell_styles)
        if (!CellStyle::is_builtin(s.name)) names.push_back(s.name);
    return names;
}

}  // namespace quorvane::doc
