// Steps 1 to 6 of the audit: the drawing-wide data (required table entries,
// styles named by layers and styles, the current names in the header, the
// handle seed).
#include <algorithm>

#include <fmt/format.h>

#include "quorvane/doc/names.hpp"
#include "quorvane/engine/audit/places.hpp"
#include "quorvane/engine/audit/steps.hpp"

namespace quorvane::engine::audit {

namespace {

template <class R>
bool has_name(const std::vector<R>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const R& r) { return doc::names_equal(r.name, name); });
}

// Looks for one required entry and, when it is missing, records it and creates it at once.
template <class R>
void require(std::vector<R>& list, std::string_view word, R entry, bool first, Findings& out) {
    if (has_name(list, entry.name)) return;
    out.push_back(general_issue("missingTableEntry", "tables", fmt::format("the {} \"{}\" is missing", word, entry.name),
                                "recreated with default properties"));
    list.insert(first ? list.begin() : list.end(), std::move(entry));
}

doc::Linetype plain_linetype(std::string name, std::string description) {
    doc::Linetype lt;
    lt.name = std::move(name);
    lt.description = std::move(description);
    return lt;
}

template <class S>
void text_style_of(std::vector<S>& styles, const std::unordered_set<std::string>& text_styles, std::string_view what,
                   Findings& out) {
    for (S& s : styles) {
        if (text_styles.contains(ostrel::base::to_ascii_lower(s.text_style))) continue;
        out.push_back(general_issue(
            "missingTextStyle", "tables",
            fmt::format("{} \"{}\" uses text style \"{}\", which doesn't exist", what, s.name, s.text_style),
            "set to Standard"));
        s.text_style = "Standard";
    }
}

struct CurrentName {
    std::string_view variable;
    std::string_view word;
    std::string_view fallback;
    bool (*exists)(const doc::Drawing&, std::string_view);
};

constexpr CurrentName CURRENT_NAMES[] = {
    {"CLAYER", "layer", "0", [](const doc::Drawing& d, std::string_view n) { return d.layer(n) != nullptr; }},
    {"CELTYPE", "linetype", "ByLayer",
     [](const doc::Drawing& d, std::string_view n) { return d.linetype(n) != nullptr; }},
    {"TEXTSTYLE", "text style", "Standard",
     [](const doc::Drawing& d, std::string_view n) { return d.text_style(n) != nullptr; }},
    {"DIMSTYLE", "dimension style", "Standard",
     [](const doc::Drawing& d, std::string_view n) { return d.dim_style(n) != nullptr; }},
    {"CMLEADERSTYLE", "multileader style", "Standard",
     [](const doc::Drawing& d, std::string_view n) { return has_name(d.mleader_styles, n); }},
    {"CTABLESTYLE", "table style", "Standard",
     [](const doc::Drawing& d, std::string_view n) { return has_name(d.table_styles, n); }},
};

}  // namespace

void required_entries(doc::Drawing& d, Findings& out) {
    require(d.layers, "layer", doc::Layer{}, true, out);
    require(d.linetypes, "linetype", plain_linetype("ByBlock", ""), false, out);
    require(d.linetypes, "linetype", plain_linetype("ByLayer", ""), false, out);
    require(d.linetypes, "linetype", plain_linetype("Continuous", "Solid line"), false, out);
    require(d.text_styles, "text style", doc::TextStyle{}, true, out);
    require(d.dim_styles, "dimension style", doc::DimStyle{}, true, out);
    require(d.mleader_styles, "multileader style", doc::MLeaderStyle{}, true, out);
    require(d.table_styles, "table style", doc::TableStyle{}, true, out);
}

void layer_linetypes(doc::Drawing& d, Findings& out) {
    const auto linetypes = lowered_names(d.linetypes);
    for (doc::Layer& l : d.layers) {
        if (linetypes.contains(ostrel::base::to_ascii_lower(l.linetype))) continue;
        out.push_back(general_issue(
            "missingLinetype", "tables",
            fmt::format("layer \"{}\" uses linetype \"{}\", which doesn't exist", l.name, l.linetype),
            "set to Continuous"));
        l.linetype = "Continuous";
    }
}

void style_text_styles(doc::Drawing& d, Findings& out) {
    const auto text_styles = lowered_names(d.text_styles);
    text_style_of(d.dim_styles, text_styles, "dimension style", out);
    text_style_of(d.mleader_styles, text_styles, "multileader style", out);
}

void current_names(doc::Drawing& d, Findings& out) {
    for (const CurrentName& row : CURRENT_NAMES) {
        const doc::HVal* v = d.header.get(row.variable);
        if (v == nullptr) continue;
        const std::string* name = v->get_str();
        if (name != nullptr && row.exists(d, *name)) continue;
        const std::string shown = name != nullptr ? fmt::format("\"{}\"", *name) : "a value that is not a name";
        out.push_back(general_issue(
            "missingCurrent", "header",
            fmt::format("the current {} ({}) is {}, which doesn't exist", row.word, row.variable, shown),
            fmt::format("set to {}", row.fallback)));
        d.header.set(row.variable, doc::HVal::str(std::string(row.fallback)));
    }
}

void handle_seed(doc::Drawing& d, Findings& out) {
    std::optional<std::uint64_t> largest;
    each_entity(d, [&](const doc::Entity& e) {
        if (e.handle.value < doc::Drawing::HANDLE_CEILING) largest = std::max(largest.value_or(0), e.handle.value);
    });
    if (!largest || *largest < d.handle_seed) return;
    out.push_back(general_issue("handseed", "header",
                                fmt::format("the next handle ({}) is not above the largest one in use ({})",
                                            hex_upper(d.handle_seed), hex_upper(*largest)),
                                "moved past it"));
    d.handle_seed = *largest + 1;
}

}  // namespace quorvane::engine::audit
