#include "quorvane/io/dxf_write/dropped.hpp"

#include <limits>
#include <string_view>
#include <variant>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_write/plan.hpp"

namespace quorvane::io::dxf_write {

namespace {

using Kept = std::map<std::uint64_t, const doc::Unknown*>;

void collect(const doc::EntityStore& store, Kept& kept) {
    for (const doc::Entity& e : store) {
        if (const auto* u = std::get_if<doc::Unknown>(&e.kind)) kept.emplace(e.handle.value, u);
    }
}

void collect(std::span<const doc::Entity> entities, Kept& kept) {
    for (const doc::Entity& e : entities) {
        if (const auto* u = std::get_if<doc::Unknown>(&e.kind)) kept.emplace(e.handle.value, u);
    }
}

bool saved_elsewhere(const doc::Block& block) {
    return block.xref_path.has_value() || block.name.find('|') != std::string::npos;
}

}  // namespace

Dropped dropped_records(std::span<const ostrel::dxf::Tag> tags, const doc::Drawing& drawing,
                        const plan::WritePlan& plan) {
    Kept kept;
    collect(drawing.model, kept);
    for (const doc::Layout& l : drawing.layouts) collect(l.paper, kept);
    for (const plan::UserBlock& b : plan.user_blocks) {
        if (b.block && !saved_elsewhere(*b.block)) collect(b.block->entities, kept);
    }
    for (const plan::GenBlock& b : plan.dim_blocks) collect(b.entities, kept);
    if (kept.empty()) return {};
    for (const ostrel::dxf::Tag& t : tags) {
        if (t.code != 5) continue;
        if (const auto h = doc::Handle::parse_hex(t.str())) kept.erase(h->value);
        if (kept.empty()) return {};
    }
    Dropped out;
    for (const auto& [handle, u] : kept) {
        std::uint64_t& n = out[ostrel::base::to_ascii_upper(u->dxf_type)];
        if (n < std::numeric_limits<std::uint64_t>::max()) ++n;
    }
    return out;
}

}  // namespace quorvane::io::dxf_write
