#include "quorvane/engine/run/non_finite.hpp"

#include <cmath>
#include <set>

#include "ostrel/base/ascii.hpp"
#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/extents.hpp"

namespace quorvane::engine::finite {
namespace {

bool finite3(const geom::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool bad_bounds(const geom::Bounds2& b) {
    const bool nan = std::isnan(b.min.x) || std::isnan(b.min.y) || std::isnan(b.max.x) || std::isnan(b.max.y);
    const bool empty = nan || b.min.x > b.max.x || b.min.y > b.max.y;
    if (empty) return false;
    return std::isinf(b.min.x) || std::isinf(b.min.y) || std::isinf(b.max.x) || std::isinf(b.max.y);
}

bool is_bad(const doc::Drawing& drawing, const doc::Entity& e) {
    const doc::Common& c = e.common;
    if (!std::isfinite(c.ltscale) || !std::isfinite(c.thickness) || !finite3(c.extrusion)) return true;
    for (const auto& s : c.anno_scales)
        if (!std::isfinite(s.paper_units) || !std::isfinite(s.drawing_units)) return true;
    quorvane::finite::Check check;
    if (!check.visit(e.kind)) return true;
    return bad_bounds(doc::extents::entity_bounds(drawing, e));
}

bool same_chunks(const doc::EntityStore& a, const doc::EntityStore& b) {
    if (a.len() != b.len() || a.chunks().size() != b.chunks().size()) return false;
    for (std::size_t i = 0; i < a.chunks().size(); ++i)
        if (a.chunks()[i] != b.chunks()[i]) return false;
    return true;
}

}  // namespace

std::optional<doc::Handle> changed_non_finite(const doc::Drawing& drawing_after, const doc::EntityStore* before,
                                              const doc::EntityStore& after) {
    if (before != nullptr && same_chunks(*before, after)) return std::nullopt;
    std::set<const doc::Chunk*> old_chunks;
    if (before != nullptr)
        for (const auto& c : before->chunks()) old_chunks.insert(c.get());
    for (const auto& chunk : after.chunks()) {
        if (old_chunks.contains(chunk.get())) continue;
        for (const auto& e : chunk->entities) {
            if (before != nullptr && before->get_shared(e->handle) == e) continue;
            if (is_bad(drawing_after, *e)) return e->handle;
        }
    }
    return std::nullopt;
}

std::optional<doc::Handle> first_non_finite(const doc::Drawing& before, const doc::Drawing& after) {
    if (auto h = changed_non_finite(after, &before.model, after.model)) return h;
    for (const auto& layout : after.layouts) {
        const doc::EntityStore* old = nullptr;
        for (const auto& l : before.layouts)
            if (ostrel::base::equals_ascii_nocase(l.name, layout.name)) {
                old = &l.paper;
                break;
            }
        if (auto h = changed_non_finite(after, old, layout.paper)) return h;
    }
    for (const auto& [name, block] : after.blocks) {
        const auto it = before.blocks.find(name);
        if (it != before.blocks.end() && it->second == block) continue;
        const doc::EntityStore* old = it != before.blocks.end() ? &it->second->entities : nullptr;
        if (auto h = changed_non_finite(after, old, block->entities)) return h;
    }
    return std::nullopt;
}

}  // namespace quorvane::engine::finite
