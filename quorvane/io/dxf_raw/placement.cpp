#include "quorvane/io/dxf_raw/placement.hpp"

#include <algorithm>

#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;

EntityPositions entity_positions(std::span<const Rec> recs, std::span<const Tag> stream) {
    std::vector<std::pair<std::uint64_t, std::size_t>> positions;
    for (const Rec& r : recs) {
        if (r.section != "BLOCKS" && r.section != "ENTITIES") continue;
        if (r.kind == "BLOCK" || r.kind == "ENDBLK") continue;
        if (const auto h = record_handle(body(r, stream))) positions.emplace_back(*h, r.start);
    }
    std::stable_sort(positions.begin(), positions.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return EntityPositions(std::move(positions));
}

std::optional<std::size_t> entities_end(std::span<const Rec> recs) {
    for (const Rec& r : recs)
        if (r.section == "ENTITIES" && r.kind == "ENDSEC") return r.start;
    return std::nullopt;
}

std::optional<std::string> block_owner(const Names& names, std::string_view block) {
    const auto found = names.find(Identity{"BLOCK_RECORD", upper_name(block)});
    if (found == names.end()) return std::nullopt;
    return found->second;
}

// The name of a written "BLOCK" record: its first group 2 before extended data.
std::optional<std::string> block_name(const Rec& r, std::span<const Tag> stream) {
    if (r.start + 1 > r.end || r.end > stream.size()) return std::nullopt;
    for (const Tag& t : body(r, stream)) {
        if (t.code > 999) break;
        if (t.code == 2) return upper_name(t.str());
    }
    return std::nullopt;
}

std::optional<std::size_t> end_of_block(std::span<const Rec> recs, std::span<const Tag> stream,
                                        std::string_view block) {
    const std::string wanted = upper_name(block);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        if (recs[i].section != "BLOCKS" || recs[i].kind != "BLOCK" || block_name(recs[i], stream) != wanted)
            continue;
        for (std::size_t k = i; k < recs.size(); ++k)
            if (recs[k].kind == "ENDBLK") return recs[k].start;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::size_t> first_written(const doc::EntityStore& store, const EntityPositions& positions) {
    for (const doc::Entity& e : store)
        if (const auto found = positions.find(e.handle)) return found;
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> EntityPositions::find(doc::Handle handle) const {
    const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), handle.value,
                                     [](const auto& p, std::uint64_t v) { return p.first < v; });
    if (it == sorted_.end() || it->first != handle.value) return std::nullopt;
    return it->second;
}

Placement plan_unknown(std::span<const Rec> recs, std::span<const Tag> stream, const Names& names,
                       const doc::Drawing& drawing) {
    return plan_unknown(recs, stream, names, drawing, entity_positions(recs, stream));
}

Placement plan_unknown(std::span<const Rec> recs, std::span<const Tag> stream, const Names& names,
                       const doc::Drawing& drawing, EntityPositions positions) {
    Placement plan;
    plan.entity_positions = std::move(positions);
    const auto end = entities_end(recs);
    const std::vector<const doc::Layout*> layouts = drawing.paper_space_layouts();

    std::optional<std::size_t> model_position;
    if (!layouts.empty()) model_position = first_written(layouts.front()->paper, plan.entity_positions);
    if (!model_position) model_position = end;
    plan.entries.push_back({model_position, block_owner(names, "*Model_Space"), &drawing.model, false, "ENTITIES"});

    if (!layouts.empty())
        plan.entries.push_back({end, block_owner(names, "*Paper_Space"), &layouts.front()->paper, true, "ENTITIES"});
    for (std::size_t k = 1; k < layouts.size(); ++k) {
        const std::string name = "*Paper_Space" + std::to_string(k - 1);
        plan.entries.push_back(
            {end_of_block(recs, stream, name), block_owner(names, name), &layouts[k]->paper, true, "BLOCKS"});
    }
    for (const auto& [name, block] : drawing.blocks) {
        if (!block) continue;
        plan.entries.push_back(
            {end_of_block(recs, stream, block->name), block_owner(names, block->name), &block->entities, false,
             "BLOCKS"});
    }
    return plan;
}

}  // namespace quorvane::io::dxf_raw
