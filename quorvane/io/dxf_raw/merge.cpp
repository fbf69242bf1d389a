#include "quorvane/io/dxf_raw/merge.hpp"

#include <algorithm>
#include <unordered_set>
#include <variant>

#include "quorvane/io/dxf_raw/appids.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/keep.hpp"
#include "quorvane/io/dxf_raw/merge_tables.hpp"
#include "quorvane/io/dxf_raw/placement.hpp"
#include "quorvane/io/dxf_raw/reinsert.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;

// The passes after the first, while objects with several hard owners keep
// changing the outcome.
constexpr int kMaxKeepRepeats = 64;

bool keeps_nothing(const doc::Foreign& f) {
    return f.classes.empty() && f.objects.empty() && f.root_entries.empty() && f.class_names.empty() &&
           f.data_store.empty() && f.extras.empty() && f.record_extras.empty() && f.dictionary_handles.empty();
}

std::optional<doc::Handle> inserted_handle(const Inserted& r) {
    if (r.tags.empty()) return std::nullopt;
    const auto h = head(std::span<const Tag>(r.tags).subspan(1)).handle;
    return h ? doc::Handle::parse_hex(*h) : std::nullopt;
}

// The written root dictionary: where it starts and its entry names.
struct WrittenRoot {
    std::optional<std::size_t> start;
    TextSet names;
};

WrittenRoot written_root(std::span<const Split> objects) {
    WrittenRoot root;
    if (objects.empty()) return root;
    const Split& first = objects.front();
    if (first.kind != "DICTIONARY" && first.kind != "ACDBDICTIONARYWDFLT") return root;
    root.start = first.start;
    for (const auto& [name, handle] : entries(first.body)) root.names.insert(upper_name(name));
    return root;
}

Decisions settle(const KeepInputs& in) {
    Decisions d = decide(in, {});
    const bool shared = std::any_of(in.hard_owners.begin(), in.hard_owners.end(),
                                    [](const auto& p) { return p.second.size() >= 2; });
    if (!shared) return d;
    for (int i = 0; i < kMaxKeepRepeats; ++i) {
        Decisions next = decide(in, d);
        const bool stable = next == d;
        d = std::move(next);
        if (stable) break;
    }
    return d;
}

// New handles for the written kept objects. The handles of re-inserted
// entities are not in the written stream yet, so they are taken here.
std::unordered_map<std::string, std::string> rename_objects(const doc::Foreign& store, const Decisions& decisions,
                                                            std::span<const Tag> stream,
                                                            const Insertions& insertions, HandleIssuer& handles) {
    handles.take_written(stream);
    for (const auto& [position, list] : insertions)
        for (const Inserted& r : list)
            if (const auto h = inserted_handle(r)) handles.take(h->value);
    std::unordered_map<std::string, std::string> renames;
    for (const doc::ForeignObject& o : store.objects) {
        const std::string h = o.handle.hex();
        const auto d = decisions.find(h);
        if (d == decisions.end() || !d->second || renames.contains(h)) continue;
        renames.emplace(h, handles.issue_hex());
    }
    return renames;
}

// Whether a sorted list of handle values holds `value`.
bool holds(const std::vector<std::uint64_t>& sorted, std::uint64_t value) {
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

// The handles of the drawing's entities that the written stream (with the
// re-inserted entities) holds.
doc::HandleSet written_entities(const doc::Drawing& drawing, const std::vector<std::uint64_t>& stream_handles,
                                const std::vector<std::uint64_t>& inserted) {
    doc::HandleSet written;
    written.reserve(stream_handles.size());
    for_each_entity(drawing, [&](const doc::Entity& e) {
        if (holds(stream_handles, e.handle.value) || holds(inserted, e.handle.value)) written.insert(e.handle.value);
    });
    return written;
}

}  // namespace

void finish(TagList& tags, const doc::Drawing& drawing, const AddedReactors& added_reactors,
            bool modeler_in_data_store, HandleIssuer& handles) {
    const doc::Foreign& store = *drawing.foreign;
    TextSet unknown_handles;
    EntityXdata entity_xdata;
    for_each_entity(drawing, [&](const doc::Entity& e) {
        if (std::holds_alternative<doc::Unknown>(e.kind)) unknown_handles.insert(e.handle.hex());
        if (!e.common.xdata.empty()) entity_xdata.insert_or_assign(e.handle, &e.common.xdata);
    });
    if (keeps_nothing(store) && unknown_handles.empty() && entity_xdata.empty()) return;

    // Only entities with something kept for them are looked at one by one;
    // the rest of the stream stays as the writer wrote it.
    const std::span<const Tag> stream = tags.tags();
    WrittenIndex index = index_written(
        stream,
        [&](std::uint64_t h) { return store.extras.contains(doc::Handle{h}) || entity_xdata.contains(doc::Handle{h}); },
        !unknown_handles.empty());
    const std::vector<Rec>& recs = index.recs;
    const auto tables = section_records(recs, stream, "TABLES");
    const auto blocks = section_records(recs, stream, "BLOCKS");
    const auto objects = section_records(recs, stream, "OBJECTS");
    Names names = invert(identities(tables, blocks, objects), recs, stream);

    std::unordered_set<std::string> written_class_names;
    for (const Rec& r : recs)
        if (r.kind == "CLASS")
            if (auto name = written_class_name(body(r, stream))) written_class_names.insert(std::move(*name));
    const ClassNumbers class_numbers = number_classes(recs, stream, store, written_class_names);

    const Placement plan =
        plan_unknown(recs, stream, names, drawing, EntityPositions(std::move(index.entity_positions)));
    const Insertions insertions =
        reinsert(plan, store.data_store_entities(), modeler_in_data_store, store, class_numbers);
    std::vector<std::uint64_t> inserted;
    for (const auto& [position, list] : insertions)
        for (const Inserted& r : list)
            if (const auto h = inserted_handle(r)) inserted.push_back(h->value);
    std::sort(inserted.begin(), inserted.end());

    // The pass below asks only whether an entity of unknown kind is written.
    TextSet written_unknowns;
    for (const std::string& u : unknown_handles) {
        const auto h = doc::Handle::parse_hex(u);
        if (h && (holds(index.handles, h->value) || holds(inserted, h->value))) written_unknowns.insert(u);
    }

    const WrittenRoot root = written_root(objects);
    const WrittenXdicts xdicts = written_xdicts(recs, stream, store, entity_xdata, insertions);

    std::unordered_map<std::string, const doc::ForeignObject*> objects_by_handle;
    for (const doc::ForeignObject& o : store.objects) objects_by_handle.insert_or_assign(o.handle.hex(), &o);
    std::unordered_map<std::string, std::string> root_entry_names;
    for (const auto& [name, handle] : store.root_entries) root_entry_names.insert_or_assign(handle.hex(), name);
    TextSet referenced_roots;
    for (const auto& [handle, id] : store.dictionary_handles)
        if (id.first == "NOD" && id.second.empty()) referenced_roots.insert(handle.hex());

    const auto owners_360 = hard_owners(store);
    const auto owners = object_owners(store);
    const KeepInputs keep_in{store,
                             class_numbers,
                             owners,
                             owners_360,
                             objects_by_handle,
                             referenced_roots,
                             root_entry_names,
                             root.names,
                             root.start.has_value(),
                             xdicts.to_attach,
                             xdicts.joined,
                             unknown_handles,
                             written_unknowns};
    const Decisions decisions = settle(keep_in);

    auto renames = rename_objects(store, decisions, stream, insertions, handles);
    for (const auto& [kept, written] : xdicts.joined)
        if (auto r = renames.find(kept); r != renames.end()) r->second = written;
    std::unordered_map<std::string, const doc::ForeignObject*> join_targets;
    for (const auto& [kept, written] : xdicts.joined)
        if (auto o = objects_by_handle.find(kept); o != objects_by_handle.end()) join_targets.emplace(written, o->second);

    TextSet kept;
    for (const auto& [h, o] : objects_by_handle) kept.insert(h);

    const Map map{store, std::move(renames), std::move(kept), std::move(names),
                  written_entities(drawing, index.handles, inserted)};
    const Assembly assembly{stream,        recs,        store,        written_class_names, insertions,
                            class_numbers, root.start,  xdicts.joined, join_targets,       entity_xdata,
                            added_reactors, map};
    Spliced spliced = assemble(assembly);
    tags.splice(spliced.edits, std::move(spliced.tags));
    add_appids(tags, handles);
    raise_seed(tags);
}

}  // namespace quorvane::io::dxf_raw
