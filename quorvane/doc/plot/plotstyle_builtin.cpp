// The built-in plot-style tables and the lookup of tables by name.

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/names.hpp"
#include "quorvane/doc/plot/plotstyle_builtin_data.hpp"
#include "quorvane/doc/plot/plotstyle_lookup.hpp"

#include <algorithm>

namespace quorvane::doc::plotstyle {
namespace {

void apply(const builtin_data::Settings& set, PlotStyle& s) {
    s.color = set.color;
    s.grayscale = set.grayscale;
    s.screening = set.screening;
    s.lineweight = set.lineweight;
}

PlotStyleTable build(const builtin_data::Table& t) {
    if (t.kind == PlotStyleKind::ColorDependent)
        return PlotStyleTable::color_dependent(std::string(t.name), std::string(t.description),
                                               [&](PlotStyle& s) { apply(t.every, s); });
    std::vector<PlotStyle> rest;
    for (const auto& entry : t.styles.subspan(1)) {
        PlotStyle s = PlotStyle::object(std::string(entry.name));
        apply(entry.settings, s);
        rest.push_back(std::move(s));
    }
    PlotStyleTable table = PlotStyleTable::named(std::string(t.name), std::string(t.description), std::move(rest));
    apply(t.styles.front().settings, table.styles.front());
    return table;
}

// "monochrome" means "monochrome.ctb": a name without either extension is a colour-dependent one.
std::string builtin_key(std::string_view name) {
    std::string key = ostrel::base::to_ascii_lower(ostrel::base::trim_unicode(name));
    const std::string_view k = key;
    if (k.size() < 4 || !(k.ends_with(".ctb") || k.ends_with(".stb"))) key += ".ctb";
    return key;
}

}  // namespace

std::optional<PlotStyleTable> PlotStyleTable::builtin(std::string_view name) {
    const std::string key = builtin_key(name);
    for (const auto& t : builtin_data::TABLES)
        if (t.name == key) return build(t);
    return std::nullopt;
}

std::optional<PlotStyleTable> plot_style_table(const Drawing& drawing, std::string_view name) {
    const std::string_view trimmed = ostrel::base::trim_unicode(name);
    if (trimmed.empty() || names_equal(trimmed, "none")) return std::nullopt;
    for (const auto& t : drawing.plot_styles)
        if (names_equal(t.name, trimmed)) return t;
    return PlotStyleTable::builtin(trimmed);
}

std::vector<std::string> plot_style_table_names(const Drawing& drawing) {
    std::vector<std::string> names;
    for (const auto& t : drawing.plot_styles) names.push_back(t.name);
    for (const auto& t : builtin_data::TABLES) {
        const bool held = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return names_equal(n, t.name); });
        if (!held) names.emplace_back(t.name);
    }
    return names;
}

}  // namespace quorvane::doc::plotstyle
