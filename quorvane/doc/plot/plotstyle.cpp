#include "quorvane/doc/plot/plot_style.hpp"

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/unicode_props.hpp"
#include "quorvane/doc/names.hpp"

#include <algorithm>
#include <set>

namespace quorvane::doc::plotstyle {
namespace {

std::string cut(std::string_view text) { return std::string(ostrel::base::utf8_prefix(text, MAX_TEXT_CHARS)); }

// Trimmed before the cut, so a cut that falls just after a blank leaves it at the end.
std::string trim_cut(std::string_view text) { return cut(ostrel::base::trim_unicode(text)); }

std::string color_style_name(std::size_t index) { return "Color_" + std::to_string(index); }

void sanitize_style(PlotStyle& s) {
    s.name = trim_cut(s.name);
    s.description = cut(s.description);
    s.screening = std::min(s.screening, MAX_SCREENING);
    if (s.lineweight) s.lineweight = std::min(*s.lineweight, MAX_LINEWEIGHT);
    if (s.linetype) {
        s.linetype = trim_cut(*s.linetype);
        if (s.linetype->empty()) s.linetype.reset();
    }
}

// Keeps the first style of each name (compared fully lower-cased), never an unnamed one,
// and at most MAX_NAMED_STYLES of them.
std::vector<PlotStyle> distinct_named(std::vector<PlotStyle> styles) {
    std::vector<PlotStyle> kept;
    std::set<std::string, std::less<>> seen;
    for (auto& s : styles) {
        if (kept.size() == MAX_NAMED_STYLES) break;
        if (s.name.empty() || !seen.insert(to_lower_full(s.name)).second) continue;
        kept.push_back(std::move(s));
    }
    return kept;
}

void put_normal_first(std::vector<PlotStyle>& styles) {
    auto it = std::find_if(styles.begin(), styles.end(), [](const PlotStyle& s) { return names_equal(s.name, "Normal"); });
    if (it == styles.end()) {
        styles.insert(styles.begin(), PlotStyle::object("Normal"));
        if (styles.size() > MAX_NAMED_STYLES) styles.pop_back();
        return;
    }
    std::rotate(styles.begin(), it, it + 1);
    styles.front().name = "Normal";
}

void fit_color_styles(std::vector<PlotStyle>& styles) {
    if (styles.size() > COLOR_STYLES) styles.resize(COLOR_STYLES);
    while (styles.size() < COLOR_STYLES) styles.push_back(PlotStyle::object({}));
    for (std::size_t i = 0; i < styles.size(); ++i) styles[i].name = color_style_name(i + 1);
}

}  // namespace

PlotStyle PlotStyle::object(std::string name) {
    PlotStyle s;
    s.name = std::move(name);
    return s;
}

PlotStyleTable PlotStyleTable::color_dependent(std::string name, std::string description,
                                               const std::function<void(PlotStyle&)>& adjust) {
    PlotStyleTable t;
    t.name = std::move(name);
    t.description = std::move(description);
    t.kind = PlotStyleKind::ColorDependent;
    t.styles.reserve(COLOR_STYLES);
    for (std::size_t n = 1; n <= COLOR_STYLES; ++n) {
        PlotStyle s = PlotStyle::object(color_style_name(n));
        if (adjust) adjust(s);
        t.styles.push_back(std::move(s));
    }
    return t;
}

PlotStyleTable PlotStyleTable::named(std::string name, std::string description, std::vector<PlotStyle> styles) {
    PlotStyleTable t;
    t.name = std::move(name);
    t.description = std::move(description);
    t.kind = PlotStyleKind::Named;
    t.styles.reserve(styles.size() + 1);
    t.styles.push_back(PlotStyle::object("Normal"));
    std::move(styles.begin(), styles.end(), std::back_inserter(t.styles));
    return sanitized(std::move(t));
}

PlotStyleTable PlotStyleTable::sanitized(PlotStyleTable table) {
    table.name = trim_cut(table.name);
    table.description = cut(table.description);
    for (auto& s : table.styles) sanitize_style(s);
    if (table.kind == PlotStyleKind::Named) {
        table.styles = distinct_named(std::move(table.styles));
        put_normal_first(table.styles);
    } else {
        fit_color_styles(table.styles);
    }
    return table;
}

}  // namespace quorvane::doc::plotstyle
