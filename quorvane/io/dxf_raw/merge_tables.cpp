#include "quorvane/io/dxf_raw/merge_tables.hpp"

#include <algorithm>
#include <limits>

#include "quorvane/io/dxf_raw/assemble.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;

constexpr std::int64_t kFirstClassNumber = 500;

void take_class(ClassNumbers& numbers, std::int64_t& n, const std::optional<std::string>& name) {
    if (!name) return;
    const std::int64_t number =
        n > std::numeric_limits<std::int64_t>::max() - kFirstClassNumber ? std::numeric_limits<std::int64_t>::max()
                                                                         : kFirstClassNumber + n;
    numbers.try_emplace(*name, number);
    if (n < std::numeric_limits<std::int64_t>::max()) ++n;
}

void kept_xdict_of_written(const Rec& rec, std::span<const Tag> b, const Extra& extra, WrittenXdicts& out) {
    const doc::ForeignExtra* e = extra.get();
    if (!e || !e->xdict) return;
    const Head h = head(b);
    if (!h.xdict) {
        out.to_attach.insert(e->xdict->hex());
    } else if (rec.section == "TABLES") {
        out.joined.insert_or_assign(e->xdict->hex(), *h.xdict);
    }
}

}  // namespace

void for_each_entity(const doc::Drawing& drawing, const std::function<void(const doc::Entity&)>& visit) {
    for (const doc::Entity& e : drawing.model) visit(e);
    for (const doc::Layout& l : drawing.layouts)
        for (const doc::Entity& e : l.paper) visit(e);
    for (const auto& [name, block] : drawing.blocks)
        if (block)
            for (const doc::Entity& e : block->entities) visit(e);
}

Names invert(const Identities& ids, std::span<const Rec> recs, std::span<const Tag> stream) {
    Names names;
    for (const Rec& r : recs) {
        const auto h = head(body(r, stream)).handle;
        if (!h) continue;
        if (const auto id = ids.find(*h); id != ids.end()) names.try_emplace(id->second, *h);
    }
    // Handles named only by a dictionary entry, with no record of their own.
    std::vector<std::pair<std::string, const Identity*>> rest;
    for (const auto& [h, id] : ids)
        if (!names.contains(id)) rest.emplace_back(h, &id);
    std::sort(rest.begin(), rest.end());
    for (const auto& [h, id] : rest) names.try_emplace(*id, h);
    return names;
}

ClassNumbers number_classes(std::span<const Rec> recs, std::span<const Tag> stream, const doc::Foreign& store,
                            const std::unordered_set<std::string>& written_class_names) {
    ClassNumbers numbers;
    std::int64_t n = 0;
    for (const Rec& r : recs)
        if (r.kind == "CLASS") take_class(numbers, n, written_class_name(body(r, stream)));
    for (const auto& c : store.classes) {
        const auto name = kept_class_name(c);
        if (name && !written_class_names.contains(*name)) take_class(numbers, n, name);
    }
    return numbers;
}

std::unordered_map<std::string, std::vector<std::string>> hard_owners(const doc::Foreign& store) {
    std::unordered_map<std::string, std::vector<std::string>> owners;
    for (const doc::ForeignObject& o : store.objects) {
        const std::string self = o.handle.hex();
        for (const doc::RawTag& t : o.tags) {
            if (t.code > 999) break;
            if (t.code != 360) continue;
            auto& list = owners[norm(t.value)];
            if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
        }
    }
    return owners;
}

std::unordered_map<std::string, std::optional<std::string>> object_owners(const doc::Foreign& store) {
    std::unordered_map<std::string, std::optional<std::string>> owners;
    std::vector<Tag> tags;
    for (const doc::ForeignObject& o : store.objects) {
        tags.clear();
        for (const doc::RawTag& t : o.tags) {
            if (t.code >= 1000) break;
            tags.push_back(tag(t));
        }
        owners.insert_or_assign(o.handle.hex(), head(tags).owner);
    }
    return owners;
}

WrittenXdicts written_xdicts(std::span<const Rec> recs, std::span<const Tag> stream, const doc::Foreign& store,
                             const EntityXdata& own, const Insertions& insertions) {
    WrittenXdicts out;
    std::string block;
    for (const Rec& r : recs) {
        const std::span<const Tag> b = body(r, stream);
        if (r.kind == "BLOCK") block = written_block_name(b);
        kept_xdict_of_written(r, b, extra_for(store, own, r, b, block), out);
    }
    for (const auto& [position, list] : insertions) {
        for (const Inserted& r : list) {
            const auto handle = r.tags.empty() ? std::nullopt : head(std::span<const Tag>(r.tags).subspan(1)).handle;
            const auto h = handle ? doc::Handle::parse_hex(*handle) : std::nullopt;
            if (!h || h->value == 0) continue;
            const Extra extra = entity_extra(store.extras, own, *h);
            if (extra && extra.get()->xdict) out.to_attach.insert(extra.get()->xdict->hex());
        }
    }
    return out;
}

}  // namespace quorvane::io::dxf_raw
