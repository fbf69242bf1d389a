#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <tuple>

#include "dravix/document/cad_document.hpp"
#include "dravix/document/style_roundtrip.hpp"

namespace dravix {
namespace {

using RowValues = std::tuple<std::int32_t, std::int32_t, std::string>;

struct Collected {
    Handle handle;
    std::vector<NamedTableCellStyle> cell_styles;
    std::array<RowValues, 3> rows;  // data, title, header
};

std::array<RowCellStyle*, 3> rows_of(TableStyle& s) { return {&s.data_row, &s.title_row, &s.header_row}; }

DataObject* cell_style_map_object(CadDocument& doc, Handle h) {
    ObjectType* o = doc.object_mut(h);
    DataObject* d = o ? o->get<DataObject>() : nullptr;
    return d && d->data.kind == DataObject::CellStyleMap ? d : nullptr;
}

bool is_marker(const XRecordEntry& e) {
    const auto* s = std::get_if<std::string>(&e.value);
    return s && *s == PRE2007_TABLE_STYLE_MARKER;
}

std::vector<XRecordEntry> pre2007_block(const std::array<RowValues, 3>& rows) {
    std::vector<XRecordEntry> out = {{102, std::string(PRE2007_TABLE_STYLE_MARKER)}};
    for (int r = 0; r < 3; ++r) {
        const auto& [data_type, unit_type, format] = rows[r];
        out.push_back({90 + 2 * r, data_type});
        out.push_back({91 + 2 * r, unit_type});
        out.push_back({1 + r, format});
    }
    return out;
}

// From the marker to the next entry of group 102 (or the end).
void replace_block(std::vector<XRecordEntry>& entries, std::vector<XRecordEntry> block) {
    auto marker = std::find_if(entries.begin(), entries.end(), is_marker);
    if (marker == entries.end()) {
        entries.insert(entries.end(), block.begin(), block.end());
        return;
    }
    auto end = std::find_if(marker + 1, entries.end(), [](const XRecordEntry& e) { return e.code == 102; });
    const auto at = entries.erase(marker, end);
    entries.insert(at, block.begin(), block.end());
}

Handle new_cell_style_map(CadDocument& doc, Handle dictionary, const std::vector<NamedTableCellStyle>& styles) {
    if (!doc.classes.contains("CELLSTYLEMAP"))
        for (auto& c : default_classes())
            if (c.dxf_name == "CELLSTYLEMAP") doc.classes.add_or_update(std::move(c));
    const Handle h = doc.allocate_handle();
    DataObject map;
    map.handle = h;
    map.owner = dictionary;
    map.reactors = {dictionary};
    map.data.kind = DataObject::CellStyleMap;
    map.cell_styles = styles;
    doc.objects[h] = std::move(map);
    if (ObjectType* o = doc.object_mut(dictionary); o && o->get<Dictionary>()) {
        auto& entries = o->get<Dictionary>()->entries;
        std::erase_if(entries, [](const DictionaryEntry& e) { return e.key == CELL_STYLE_MAP_KEY; });
        entries.push_back({std::string(CELL_STYLE_MAP_KEY), h});
    }
    return h;
}

void store_one(CadDocument& doc, const Collected& c) {
    const Handle dictionary = doc.ensure_extension_dictionary(c.handle);
    const ObjectType* d = doc.object(dictionary);
    const Dictionary* dict = d ? d->get<Dictionary>() : nullptr;
    DataObject* existing = nullptr;
    if (dict)
        if (auto entry = dict->get(CELL_STYLE_MAP_KEY)) existing = cell_style_map_object(doc, *entry);
    if (existing) existing->cell_styles = c.cell_styles;
    else new_cell_style_map(doc, dictionary, c.cell_styles);

    if (doc.version == DxfVersion::AC1021) return;
    const Handle x = doc.ensure_xrecord(c.handle, ROUNDTRIP_XRECORD);
    if (ObjectType* o = doc.object_mut(x); o && o->get<XRecord>()) replace_block(o->get<XRecord>()->entries, pre2007_block(c.rows));
}

// Three entries per row after the marker; stops at the end or at a 102 entry.
std::array<std::optional<RowValues>, 3> read_block(const std::vector<XRecordEntry>& entries) {
    std::array<std::optional<RowValues>, 3> slots;
    auto at = std::find_if(entries.begin(), entries.end(), is_marker);
    if (at == entries.end()) return slots;
    std::size_t i = static_cast<std::size_t>(at - entries.begin()) + 1;
    auto next = [&]() -> const XRecordEntry* {
        if (i >= entries.size() || entries[i].code == 102) return nullptr;
        return &entries[i++];
    };
    for (auto& slot : slots) {
        const XRecordEntry* a = next();
        const XRecordEntry* b = a ? next() : nullptr;
        if (!b) break;
        const XRecordEntry* c = next();
        const auto* x = std::get_if<std::int32_t>(&a->value);
        const auto* y = std::get_if<std::int32_t>(&b->value);
        const auto* text = c ? std::get_if<std::string>(&c->value) : nullptr;
        if (x && y) slot = RowValues{*x, *y, text ? *text : std::string()};
        if (!c) break;
    }
    return slots;
}

void restore_one(CadDocument& doc, Handle style) {
    const auto dh = doc.extension_dictionary_handle(style);
    const ObjectType* d = dh ? doc.object(*dh) : nullptr;
    const Dictionary* dict = d ? d->get<Dictionary>() : nullptr;
    if (!dict) return;
    std::optional<std::vector<NamedTableCellStyle>> list;
    if (auto entry = dict->get(CELL_STYLE_MAP_KEY))
        if (const DataObject* map = cell_style_map_object(doc, *entry)) list = map->cell_styles;
    std::array<std::optional<RowValues>, 3> rows;
    if (auto entry = dict->get(ROUNDTRIP_XRECORD))
        if (const ObjectType* x = doc.object(*entry); x && x->get<XRecord>()) rows = read_block(x->get<XRecord>()->entries);

    TableStyle* s = doc.object_mut(style) ? doc.object_mut(style)->get<TableStyle>() : nullptr;
    if (!s) return;
    if (list) {
        s->cell_styles.clear();
        for (auto& named : *list) s->cell_styles.emplace_back(named.id, std::move(named));
    }
    const auto targets = rows_of(*s);
    for (std::size_t r = 0; r < 3; ++r)
        if (rows[r]) std::tie(targets[r]->data_type, targets[r]->unit_type, targets[r]->format) = *rows[r];
}

}  // namespace

void store_table_style_roundtrip(CadDocument& doc) {
    if (doc.version > DxfVersion::AC1021) return;
    std::vector<Collected> styles;  // the object map is ordered: ascending handles
    for (auto& [h, o] : doc.objects) {
        TableStyle* s = o.get<TableStyle>();
        if (!s || s->cell_styles.empty()) continue;
        Collected c{h, {}, {}};
        for (const auto& [id, named] : s->cell_styles) c.cell_styles.push_back(named);
        const auto rows = rows_of(*s);
        for (std::size_t r = 0; r < 3; ++r) c.rows[r] = {rows[r]->data_type, rows[r]->unit_type, rows[r]->format};
        styles.push_back(std::move(c));
    }
    for (const auto& c : styles) store_one(doc, c);
}

void restore_table_style_roundtrip(CadDocument& doc) {
    std::vector<Handle> styles;
    for (const auto& [h, o] : doc.objects)
        if (const TableStyle* s = o.get<TableStyle>(); s && s->cell_styles.empty()) styles.push_back(h);
    for (Handle h : styles) restore_one(doc, h);
}

}  // namespace dravix
