// Repair of the links between block records and layouts after a read, so that
// every block record points at a real layout and model space has its "Model"
// layout. Creates at most one dictionary and one layout; a second run changes
// nothing.
#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

bool is_layout(const CadDocument& doc, Handle h) {
    const ObjectType* o = doc.object(h);
    return o && o->get<Layout>();
}

// Block record handle -> layout naming it; in ascending layout handle order, so
// when two layouts name one record the higher handle wins.
std::map<Handle, Handle> layouts_by_block(const CadDocument& doc) {
    std::map<Handle, Handle> out;
    for (const auto& [h, o] : doc.objects)
        if (const auto* l = o.get<Layout>()) out[l->block_record] = h;
    return out;
}

Handle layout_dictionary(CadDocument& doc) {
    Handle d = doc.header.layout_dictionary;
    if (const ObjectType* o = doc.object(d); o && o->get<Dictionary>()) return d;
    d = doc.allocate_handle();
    Dictionary dict;
    dict.handle = d;
    dict.owner = doc.header.named_objects_dictionary;
    dict.cloning_flag = 1;
    if (ObjectType* root = doc.object_mut(doc.header.named_objects_dictionary); root && root->get<Dictionary>())
        root->get<Dictionary>()->entries.push_back({"ACAD_LAYOUT", d});
    doc.objects[d] = std::move(dict);
    doc.header.layout_dictionary = d;
    return d;
}

}  // namespace

void CadDocument::ensure_model_layout() {
    auto by_block = layouts_by_block(*this);
    for (std::size_t i = 0; i < block_records.size(); ++i) {
        auto& r = block_records.record_at(i);
        if (r.layout == r.handle || is_layout(*this, r.layout)) continue;
        auto it = by_block.find(r.handle);
        r.layout = it != by_block.end() ? it->second : Handle();
    }
    BlockRecord* model = nullptr;
    for (std::size_t i = 0; i < block_records.size() && !model; ++i)
        if (block_records.record_at(i).is_model_space()) model = &block_records.record_at(i);
    if (!model) return;
    Handle g = model->handle;
    if (by_block.contains(g)) return;

    Handle d = layout_dictionary(*this);
    Handle m = allocate_handle();
    auto layout = Layout::make("Model");
    layout.handle = m;
    layout.owner = d;
    layout.block_record = g;
    layout.layout_flags = 1;
    if (ObjectType* o = object_mut(d); o && o->get<Dictionary>()) o->get<Dictionary>()->entries.push_back({"Model", m});
    model->layout = m;
    objects[m] = std::move(layout);
}

}  // namespace dravix
