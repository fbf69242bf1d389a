// Re-keying of renamed table records before a write, and carrying the new names
// of layers, line types and text styles to the header, the entities and the
// layers that use them. Writers run it on a private copy of the document.
#include <unordered_map>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

using RenameList = std::vector<std::pair<std::string, std::string>>;
using RenameMap = std::unordered_map<std::string, std::string>;

template <class F>
bool any_table(const CadDocument& doc, F&& f) {
    return f(doc.layers) || f(doc.line_types) || f(doc.text_styles) || f(doc.dim_styles) || f(doc.app_ids) ||
           f(doc.views) || f(doc.vports) || f(doc.ucss) || f(doc.vx_table) || f(doc.block_records);
}

template <class R>
RenameMap rename_map(const RenameList& list, const Table<R>& table) {
    RenameMap map;
    for (const auto& [key, name] : list) {
        std::string base = key.substr(0, key.find('\0'));
        if (table.contains(base) || table_key(name) == base) continue;
        map[base] = name;
    }
    return map;
}

// The mapped name of a value, looked up upper-cased.
const std::string* renamed(const RenameMap& map, const std::string& value) {
    if (map.empty()) return nullptr;
    auto it = map.find(table_key(value));
    return it == map.end() ? nullptr : &it->second;
}

void rename_in_place(const RenameMap& map, std::string& value) {
    if (const auto* to = renamed(map, value)) value = *to;
}

}  // namespace

bool CadDocument::has_stale_table_keys() const {
    return any_table(*this, [](const auto& t) { return t.has_stale_keys(); });
}

bool CadDocument::has_null_table_entries() const {
    return any_table(*this, [](const auto& t) {
        for (const auto& e : t.entries())
            if (e.record.handle.is_null()) return true;
        return false;
    });
}

std::size_t CadDocument::resync_table_keys() {
    RenameList layer_list = layers.resync_keys();
    RenameList line_type_list = line_types.resync_keys();
    RenameList style_list = text_styles.resync_keys();
    std::size_t count = layer_list.size() + line_type_list.size() + style_list.size();
    count += dim_styles.resync_keys().size() + app_ids.resync_keys().size() + views.resync_keys().size();
    count += vports.resync_keys().size() + ucss.resync_keys().size() + vx_table.resync_keys().size();
    count += block_records.resync_keys().size();
    if (count > 0) apply_table_renames(layer_list, line_type_list, style_list);
    return count;
}

void CadDocument::apply_table_renames(const RenameList& layer_list, const RenameList& line_type_list,
                                      const RenameList& style_list) {
    RenameMap layer_map = rename_map(layer_list, layers);
    RenameMap line_type_map = rename_map(line_type_list, line_types);
    RenameMap style_map = rename_map(style_list, text_styles);
    if (layer_map.empty() && line_type_map.empty() && style_map.empty()) return;

    rename_in_place(layer_map, header.clayer);
    rename_in_place(line_type_map, header.celtype);
    rename_in_place(style_map, header.textstyle);
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const EntityCommon& c = entities_.at(i)->common();
        const std::string* layer = renamed(layer_map, c.layer);
        const std::string* line_type = renamed(line_type_map, c.linetype);
        if (!layer && !line_type) continue;
        EntityCommon& m = make_unique_value(entities_.slot_mut(i)).common_mut();
        if (layer) m.layer = *layer;
        if (line_type) m.linetype = *line_type;
        m.raw_record.reset();
    }
    for (std::size_t i = 0; i < layers.size(); ++i) rename_in_place(line_type_map, layers.record_at(i).line_type);
}

}  // namespace dravix
