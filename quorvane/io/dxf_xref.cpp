#include "quorvane/io/dxf_xref.hpp"

#include <algorithm>
#include <string_view>

#include "ostrel/base/ascii.hpp"
#include "quorvane/base/cow.hpp"

namespace quorvane::io::dxf_xref {

namespace {

bool dependent(std::string_view name) { return name.find('|') != std::string_view::npos; }

template <class Records>
bool any_dependent(const Records& records) {
    return std::any_of(records.begin(), records.end(), [](const auto& r) { return dependent(r.name); });
}

template <class Records>
void drop_dependent(Records& records) {
    std::erase_if(records, [](const auto& r) { return dependent(r.name); });
}

bool needs_copy(const doc::Drawing& d) {
    for (const auto& [name, block] : d.blocks)
        if (block->xref_path || dependent(name)) return true;
    return any_dependent(d.linetypes) || any_dependent(d.text_styles) || any_dependent(d.dim_styles) ||
           any_dependent(d.mleader_styles) || any_dependent(d.table_styles);
}

}  // namespace

std::optional<doc::Drawing> saved_view(const doc::Drawing& drawing) {
    if (!needs_copy(drawing)) return std::nullopt;
    doc::Drawing copy = drawing;
    std::erase_if(copy.blocks, [](const auto& entry) { return dependent(entry.first); });
    for (auto& [name, block] : copy.blocks)
        if (block->xref_path && !block->entities.empty()) make_mut(block).entities = doc::EntityStore{};
    // A reference's linetype that a layer of the drawing still uses stays.
    std::erase_if(copy.linetypes, [&](const doc::Linetype& lt) {
        if (!dependent(lt.name)) return false;
        return std::none_of(drawing.layers.begin(), drawing.layers.end(),
                            [&](const doc::Layer& l) { return ostrel::base::equals_ascii_nocase(l.linetype, lt.name); });
    });
    drop_dependent(copy.text_styles);
    drop_dependent(copy.dim_styles);
    drop_dependent(copy.mleader_styles);
    drop_dependent(copy.table_styles);
    return copy;
}

}  // namespace quorvane::io::dxf_xref
