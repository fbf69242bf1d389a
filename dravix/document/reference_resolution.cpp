// The repair pass that makes a document read from DXF fit for a DWG write: every
// record gets a handle of its own, colliding handles are separated (records and
// entities keep theirs, objects, control handles and block begin/end handles
// move), references to moved objects are rewritten, and owners and spaces set.
// New handles come from the one allocation rule of the document.
#include <algorithm>
#include <set>
#include <unordered_set>

#include <fmt/format.h>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

template <class F>
void each_table(CadDocument& doc, F&& f) {
    f(doc.layers), f(doc.line_types), f(doc.text_styles), f(doc.dim_styles), f(doc.app_ids), f(doc.views);
    f(doc.vports), f(doc.ucss), f(doc.vx_table), f(doc.block_records);
}

bool is_block_marker(const EntityType& e) { return e.get<Block>() || e.get<BlockEnd>(); }

ReadDiagnostic duplicate_handle(std::string_view what, Handle old, Handle fresh) {
    auto d = ReadDiagnostic::make("duplicate-handle", ReadArea::Records,
                                  fmt::format("{} {} repeats a handle already in use; it was given {}.", what,
                                              old.text(), fresh.text()));
    d.handle = fresh.value;
    return d;
}

struct BlockChange {
    Handle old_handle, new_handle, block_record;
    bool begin;
};

}  // namespace

void CadDocument::split_duplicate_handles(std::vector<ReadDiagnostic>& diagnostics) {
    std::unordered_set<std::uint64_t> seen;
    each_table(*this, [&](auto& t) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            auto& record = t.record_at(i);
            if (record.handle.is_null() || seen.insert(record.handle.value).second) continue;
            Handle fresh = allocate_handle();
            diagnostics.push_back(duplicate_handle("The table record with handle", record.handle, fresh));
            record.handle = fresh;
            seen.insert(fresh.value);
        }
    });
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const EntityType& e = *entities_.at(i);
        Handle h = e.handle();
        if (h.is_null() || is_block_marker(e) || seen.insert(h.value).second) continue;
        Handle fresh = allocate_handle();
        diagnostics.push_back(duplicate_handle("The entity with handle", h, fresh));
        EntityType& m = make_unique_value(entities_.slot_mut(i));
        m.set_handle(fresh);
        seen.insert(fresh.value);
        auto& index = make_unique_value(entity_index_);
        index[fresh.value] = i;
        if (auto it = index.find(h.value); it != index.end() && it->second == i) {
            index.erase(it);
            for (std::size_t j = 0; j < entities_.size(); ++j)
                if (entities_.at(j)->handle() == h) {
                    index[h.value] = j;
                    break;
                }
        }
        // The owner lists the handle for each of the two entities: the later
        // listing now names the new handle.
        for (std::size_t b = 0; b < block_records.size(); ++b) {
            auto& list = block_records.record_at(b).entities;
            if (block_records.record_at(b).handle != m.common().owner_handle) continue;
            if (std::count(list.begin(), list.end(), h) >= 2) *std::find(list.rbegin(), list.rend(), h) = fresh;
        }
    }
}

std::vector<ReadDiagnostic> CadDocument::resolve_references() {
    std::vector<ReadDiagnostic> diagnostics;
    // 1. Allocator floor.
    synchronize_handle_allocator();
    // 2. Records without a handle, then records and entities that repeat a handle.
    assign_table_entry_handles();
    split_duplicate_handles(diagnostics);
    // 3. The object under handle 0.
    if (auto node = objects.extract(Handle()); !node.empty()) {
        Handle h = allocate_handle();
        node.mapped().set_handle(h);
        objects.insert_or_assign(h, std::move(node.mapped()));
    }
    // 4. Objects without an own handle take their key.
    for (auto& [key, o] : objects)
        if (o.handle().is_null()) o.set_handle(key);
    // 5. Application order.
    move_acad_application_first();
    // 6. The handle set.
    std::unordered_set<std::uint64_t> in_use;
    each_table(*this, [&](auto& t) {
        for (const auto& e : t.entries())
            if (!e.record.handle.is_null()) in_use.insert(e.record.handle.value);
    });
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const EntityType& e = *entities_.at(i);
        if (!e.handle().is_null() && !is_block_marker(e)) in_use.insert(e.handle().value);
    }
    const auto records_and_entities = in_use;
    for (const auto& [key, o] : objects)
        if (!key.is_null()) in_use.insert(key.value);
    // 7. Table control handles.
    struct Control {
        Handle HeaderVariables::*field;
        std::function<Handle()> get;
        std::function<void(Handle)> set;
    };
    auto control = [&](auto& table, Handle HeaderVariables::*field) {
        return Control{field, [&table] { return table.handle(); }, [&table](Handle h) { table.set_handle(h); }};
    };
    Control controls[] = {control(vports, &HeaderVariables::vport_control),
                          control(line_types, &HeaderVariables::line_type_control),
                          control(layers, &HeaderVariables::layer_control),
                          control(text_styles, &HeaderVariables::text_style_control),
                          control(views, &HeaderVariables::view_control),
                          control(ucss, &HeaderVariables::ucs_control),
                          control(app_ids, &HeaderVariables::app_id_control),
                          control(dim_styles, &HeaderVariables::dim_style_control),
                          control(block_records, &HeaderVariables::block_record_control),
                          control(vx_table, &HeaderVariables::vx_control)};
    for (auto& c : controls) {
        if (c.get().is_null() || !in_use.contains(c.get().value)) continue;
        Handle fresh = allocate_handle();
        c.set(fresh);
        header.*c.field = fresh;
    }
    for (auto& c : controls)
        if (!c.get().is_null()) in_use.insert(c.get().value);
    // 8. Block begin and end handles.
    std::vector<BlockChange> changes;
    for (std::size_t i = 0; i < block_records.size(); ++i) {
        auto& r = block_records.record_at(i);
        for (bool begin : {true, false}) {
            Handle& h = begin ? r.block_begin : r.block_end;
            if (h.is_null() || in_use.contains(h.value)) {
                Handle fresh = allocate_handle();
                if (fresh != h) changes.push_back({h, fresh, r.handle, begin});
                h = fresh;
            }
            in_use.insert(h.value);
        }
    }
    // 9. Rebinding block entities.
    for (const auto& c : changes) {
        if (c.old_handle.is_null()) continue;
        for (std::size_t i = 0; i < entities_.size(); ++i) {
            const EntityType& e = *entities_.at(i);
            bool kind = c.begin ? e.get<Block>() != nullptr : e.get<BlockEnd>() != nullptr;
            if (!kind || e.handle() != c.old_handle) continue;
            EntityType& m = make_unique_value(entities_.slot_mut(i));
            m.set_handle(c.new_handle);
            m.common_mut().owner_handle = c.block_record;
            auto& index = make_unique_value(entity_index_);
            index.erase(c.old_handle.value);
            for (std::size_t j = 0; j < entities_.size(); ++j)
                if (entities_.at(j)->handle() == c.old_handle) {
                    index[c.old_handle.value] = j;
                    break;
                }
            index[c.new_handle.value] = i;
            break;
        }
    }
    // 10. Objects that collide with records or entities, in ascending key order.
    std::map<std::uint64_t, Handle> moves;
    for (const auto& [key, o] : objects)
        if (records_and_entities.contains(key.value)) moves.emplace(key.value, Handle());
    for (auto& [old, fresh] : moves) fresh = allocate_handle();
    for (const auto& [old, fresh] : moves) {
        auto node = objects.extract(Handle(old));
        node.mapped().set_handle(fresh);
        objects.insert_or_assign(fresh, std::move(node.mapped()));
    }
    // 11. References to moved objects.
    if (!moves.empty()) remap_moved_objects(moves);
    // 12, 13. Owners, spaces and image names.
    assign_entity_owners_and_spaces();
    fill_image_file_names();
    // 14. Properties kept elsewhere.
    resolve_book_colors();
    resolve_xrecord_names();
    resolve_xrecord_backed_properties();
    // 15. Seed.
    header.handseed.value = std::max(header.handseed.value, next_handle);
    return diagnostics;
}

}  // namespace dravix
