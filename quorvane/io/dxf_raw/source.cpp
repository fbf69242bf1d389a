#include "quorvane/io/dxf_raw/source.hpp"

#include <algorithm>

#include "quorvane/doc/entities/unknown.hpp"
#include "quorvane/io/dxf_raw/extras.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

std::vector<Split> section(std::span<const ostrel::dxf::SectionRef> sections, std::string_view name) {
    for (const auto& s : sections)
        if (s.name == name) return split(s.tags);
    return {};
}

void add_xdicts(std::unordered_map<std::string, std::string>& out, std::span<const Split> records) {
    for (const Split& r : records) {
        if (r.kind == "ENDBLK") continue;
        // Only an application group can name an extension dictionary.
        if (std::ranges::none_of(r.body, [](const ostrel::dxf::Tag& t) { return t.code == 102; })) continue;
        Head h = head(r.body);
        if (h.handle && h.xdict) out.try_emplace(std::move(*h.handle), std::move(*h.xdict));
    }
}

bool is_root_kind(std::string_view kind) { return kind == "DICTIONARY" || kind == "ACDBDICTIONARYWDFLT"; }

}  // namespace

Source::Source(std::span<const ostrel::dxf::SectionRef> all, const doc::Drawing& drawing)
    : sections(all), drawing(&drawing) {
    classes = section(all, "CLASSES");
    tables = section(all, "TABLES");
    blocks = section(all, "BLOCKS");
    for (const auto& s : all)
        if (s.name == "ENTITIES") {
            entities = split_where(s.tags, holds_extras_group);
            break;
        }
    objects = section(all, "OBJECTS");

    // The first entity of a handle counts, in the order of `for_each_entity`;
    // model space is asked first (see entity_unknown), so it is left out here.
    std::size_t count = 0;
    for (const doc::Layout& l : drawing.layouts) count += l.paper.len();
    other_kinds.reserve(count);
    const auto note = [&](const doc::Entity& e) {
        if (other_kinds.find(e.handle)) return;
        other_kinds.insert_or_assign(e.handle, std::holds_alternative<doc::Unknown>(e.kind) ? 1 : 0);
    };
    for (const doc::Layout& l : drawing.layouts)
        for (const doc::Entity& e : l.paper) note(e);
    for (const auto& [name, block] : drawing.blocks)
        if (block)
            for (const doc::Entity& e : block->entities) note(e);
    ids = identities(tables, blocks, objects);

    add_xdicts(owner_xdicts, tables);
    add_xdicts(owner_xdicts, blocks);
    add_xdicts(owner_xdicts, entities);

    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto h = head(objects[i].body).handle;
        if (!h || !live_handle(*h) || is_entity(*h)) continue;
        object_index.try_emplace(std::move(*h), i);
    }

    if (!objects.empty() && is_root_kind(objects.front().kind)) {
        root = head(objects.front().body).handle;
        for (auto& [name, handle] : entries(objects.front().body)) root_names.try_emplace(handle, name);
    }
}

std::optional<bool> Source::entity_unknown(const std::string& handle) const {
    const auto h = doc::Handle::parse_hex(handle);
    if (!h) return std::nullopt;
    if (const auto in_model = model_unknown(*h)) return in_model;
    const auto unknown = other_kinds.find(*h);
    if (!unknown) return std::nullopt;
    return *unknown != 0;
}

std::optional<bool> Source::model_unknown(doc::Handle h) const {
    // A lookup through the store reads up to a chunk of handles; past this
    // many, one table over the whole space is cheaper.
    constexpr std::size_t kDirectAsks = 4096;
    if (!model_kinds_ && ++model_asks_ > kDirectAsks) {
        model_kinds_.emplace();
        model_kinds_->reserve(static_cast<std::size_t>(drawing->model.len()));
        for (const doc::Entity& e : drawing->model)
            if (!model_kinds_->find(e.handle))
                model_kinds_->insert_or_assign(e.handle, std::holds_alternative<doc::Unknown>(e.kind) ? 1 : 0);
    }
    if (model_kinds_) {
        const auto unknown = model_kinds_->find(h);
        if (!unknown) return std::nullopt;
        return *unknown != 0;
    }
    const doc::Entity* e = drawing->model.get(h);
    if (e == nullptr) return std::nullopt;
    return std::holds_alternative<doc::Unknown>(e->kind);
}

const std::size_t* Source::object_at(const std::string& handle) const {
    const auto it = object_index.find(handle);
    return it == object_index.end() ? nullptr : &it->second;
}

std::optional<doc::Handle> live_handle(const std::string& text) {
    const auto h = doc::Handle::parse_hex(text);
    if (!h || h->value == 0) return std::nullopt;
    return h;
}

}  // namespace quorvane::io::dxf_raw
