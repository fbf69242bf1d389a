#include "quorvane/io/dxf_read/object_styles.hpp"

#include <optional>
#include <utility>

#include "quorvane/io/dxf_mleader/mleader.hpp"
#include "quorvane/io/dxf_read/apply_objects.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/name_index.hpp"
#include "quorvane/io/dxf_cplx/table.hpp"

namespace quorvane::io::dxf_read::objects {

namespace {

constexpr double DEFAULT_TEXT_HEIGHT = 0.18;

// Replaces the first style of the name (ASCII case ignored) or appends one.
template <class Style>
void put(std::vector<Style>& list, NameIndex& index, Style style) {
    if (const auto at = index.find(style.name)) {
        list[*at] = std::move(style);
        return;
    }
    index.add(style.name, list.size());
    list.push_back(std::move(style));
}

// The dictionary name of a style object; none when unnamed or blank-named.
const std::string* style_name(const Objects& o, const std::string& handle) {
    const auto it = o.entry_names.find(handle);
    return it != o.entry_names.end() && !it->second.empty() ? &it->second : nullptr;
}

}  // namespace

void table_styles_step(const Objects& o, doc::Drawing& d) {
    if (o.table_styles.empty() || o.entry_names.empty()) return;
    NameIndex index = NameIndex::of(d.table_styles);
    for (const auto& [handle, tags] : o.table_styles)
        if (const std::string* name = style_name(o, handle))
            put(d.table_styles, index, dxf_table::read_table_style(*name, tags));
}

void table_style_fixes(const Objects& o, doc::Drawing& d, const ReadContext& rx) {
    if (rx.pending_table_styles.empty()) return;
    const NameIndex index = NameIndex::of(d.table_styles);
    const HandleSpaces spaces{d};
    for (const auto& [entity, style_handle] : rx.pending_table_styles) {
        std::optional<std::string> name;
        if (const auto it = o.entry_names.find(style_handle); it != o.entry_names.end()) name = it->second;
        const auto at = index.find(name ? *name : std::string_view{"Standard"});
        const double height = at ? d.table_styles[*at].text_height : DEFAULT_TEXT_HEIGHT;
        spaces.modify(d, entity, [&](doc::Entity& e) {
            auto* table = doc::kind_if<doc::Table>(e.kind);
            if (table == nullptr) return;
            if (name) table->style = *name;
            table->text_height = height;
        });
    }
}

doc::MLeaderStyle mleader_style(std::string name, Tags tags, const HandleNames& text_styles) {
    const RecordView t{tags};
    const auto at_least = [&](std::int32_t code, double floor_ok, double dflt, bool strict) {
        const auto v = t.f(code);
        if (!v) return dflt;
        return (strict ? *v > floor_ok : *v >= floor_ok) ? *v : dflt;
    };
    doc::MLeaderStyle s;
    s.name = std::move(name);
    s.text_style = "Standard";
    if (const auto* h = t.first(342)) {
        const auto it = text_styles.find(handle_text(*h));
        if (it != text_styles.end() && !it->second.empty()) s.text_style = it->second;
    }
    s.arrow_size = at_least(44, 0.0, 0.18, false);
    s.text_height = at_least(45, 0.0, 0.18, true);
    s.landing_gap = at_least(42, 0.0, 0.09, false);
    s.dogleg = at_least(43, 0.0, 0.36, false);
    const auto annotative = t.i(296);
    s.annotative = annotative && *annotative != 0;
    return s;
}

void mleader_styles_step(const Objects& o, doc::Drawing& d, const ReadContext& rx) {
    if (!o.mleader_styles.empty() && !o.entry_names.empty()) {
        NameIndex index = NameIndex::of(d.mleader_styles);
        for (const auto& [handle, tags] : o.mleader_styles)
            if (const std::string* name = style_name(o, handle))
                put(d.mleader_styles, index, mleader_style(*name, tags, rx.text_styles));
    }
    dxf_mleader::apply(d, rx.pending_mleaders, o.entry_names);
}

}  // namespace quorvane::io::dxf_read::objects
