// Window, crossing, polygon and fence selection, group and last.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/store/extents.hpp"
#include "quorvane/engine/select/select.hpp"
#include "quorvane/engine/spatial.hpp"

namespace quorvane::engine::select {
namespace {

using A = doc::EntityKind::Alt;
using geom::Bounds2;
using geom::Vec2;

bool valid(const Bounds2& b) { return box_valid(b); }
bool overlaps(const Bounds2& a, const Bounds2& b) {
    return !(a.min.y > b.max.y || b.min.y > a.max.y || a.min.x > b.max.x || b.min.x > a.max.x);
}
bool contains(const Bounds2& outer, const Bounds2& inner) {
    return outer.min.x <= inner.min.x && inner.min.x <= outer.max.x && outer.min.x <= inner.max.x &&
           inner.max.x <= outer.max.x && outer.min.y <= inner.min.y && inner.min.y <= outer.max.y &&
           outer.min.y <= inner.max.y && inner.max.y <= outer.max.y;
}
bool point_in(const Bounds2& b, Vec2 p) { return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y; }

double span(double lo, double hi) {
    const double s = hi - lo;
    return std::isinf(s) ? std::numeric_limits<double>::max() : s;
}

Bounds2 box_of(const doc::Drawing& d, const Candidate& c) {
    return c.box ? *c.box : doc::extents::entity_bounds(d, *c.entity);
}

Bounds2 finite_box(std::span<const Vec2> points) {
    Bounds2 b;
    for (const Vec2 p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y)) b.extend(p);
    return b;
}

double tol_of(const Bounds2& b) {
    if (!valid(b)) return 1e-9 / 2000.0;
    return std::max(span(b.min.x, b.max.x) + span(b.min.y, b.max.y), 1e-9) / 2000.0;
}

bool selectable(const doc::Drawing& d, Excluded excluded, const doc::Entity& e) {
    return d.is_visible(e) && !on_frozen_layer(excluded, e);
}

std::shared_ptr<const SpatialIndex> index_for(const doc::Drawing& d, const doc::Space& space) {
    const doc::EntityStore* store = d.space(space);
    if (store == nullptr || store->len() < SPATIAL_MIN_ENTITIES) return nullptr;
    return spatial::index_store(d, *store);
}

bool outline_meets_window(const Outline& outline, const Bounds2& w) {
    const Vec2 c[4] = {w.min, {w.max.x, w.min.y}, w.max, {w.min.x, w.max.y}};
    for (const auto& line : outline) {
        if (line.size() == 1 && point_in(w, line[0])) return true;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (point_in(w, line[i - 1]) || point_in(w, line[i])) return true;
            for (int k = 0; k < 4; ++k)
                if (segments_intersect(line[i - 1], line[i], c[k], c[(k + 1) % 4])) return true;
        }
    }
    return false;
}

// A crossing window wholly inside a text, a block reference or a solid.
bool window_inside_body(const doc::Entity& e, const Bounds2& box, const Bounds2& w) {
    if (!(point_in(box, w.min) && point_in(box, w.max))) return false;
    const std::size_t k = e.kind.index();
    if (k == A::TextKind || k == A::MTextKind || k == A::InsertKind) return true;
    if (k != A::SolidKind && k != A::TraceKind) return false;
    const Vec2 corners[4] = {w.min, {w.max.x, w.min.y}, w.max, {w.min.x, w.max.y}};
    for (const auto& p : e.kind.prims()) {
        const auto* poly = std::get_if<doc::Prim::Polygon>(&p.kind);
        if (poly == nullptr || poly->points.size() < 3) continue;
        if (std::all_of(std::begin(corners), std::end(corners),
                        [&](Vec2 c) { return point_in_polygon(c, poly->points); }))
            return true;
    }
    return false;
}

bool outline_crosses(const Outline& outline, std::span<const Vec2> a, bool closed) {
    const std::size_t edges = closed ? a.size() : (a.size() > 0 ? a.size() - 1 : 0);
    for (std::size_t i = 0; i < edges; ++i) {
        const Vec2 p0 = a[i], p1 = a[(i + 1) % a.size()];
        for (const auto& line : outline)
            for (std::size_t j = 1; j < line.size(); ++j)
                if (segments_intersect(line[j - 1], line[j], p0, p1)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<Candidate>> candidates(const doc::Drawing& d, const doc::Space& space,
                                                 const SpatialIndex* index, const Bounds2& query, bool unbounded,
                                                 bool reverse) {
    const doc::EntityStore* store = d.space(space);
    if (store == nullptr) return std::nullopt;
    std::vector<Candidate> out;
    const bool infinite_query = valid(query) && (std::isinf(query.min.x) || std::isinf(query.min.y) ||
                                                 std::isinf(query.max.x) || std::isinf(query.max.y));
    if (index != nullptr && !infinite_query) {
        const bool nan_query = std::isnan(query.min.x) || std::isnan(query.min.y) || std::isnan(query.max.x) ||
                               std::isnan(query.max.y);
        const std::vector<std::uint32_t> numbers =
            valid(query) && !nan_query ? index->query(query, unbounded) : index->query(Bounds2::empty(), unbounded);
        const auto& chunks = index->chunks();
        for (const auto n : numbers) {
            auto it = std::upper_bound(chunks.begin(), chunks.end(), n,
                                       [](std::uint32_t v, const auto& pair) { return v < pair.first; });
            if (it == chunks.begin()) continue;
            const auto& [base, ix] = *std::prev(it);
            const std::size_t at = n - base;
            if (at >= ix->chunk->entities.size()) continue;
            out.push_back({ix->chunk->entities[at].get(), at < ix->boxes.size() ? ix->boxes[at] : Bounds2::empty()});
        }
    } else {
        out.reserve(static_cast<std::size_t>(store->len()));
        for (const doc::Entity& e : *store) out.push_back({&e, std::nullopt});
    }
    if (reverse) std::reverse(out.begin(), out.end());
    return out;
}

double window_tol(const Bounds2& box) { return tol_of(box); }

bool box_valid(const Bounds2& b) { return b.min.x <= b.max.x && b.min.y <= b.max.y; }

bool infinite_line(const doc::Entity& e) { return e.kind.index() == A::RayKind || e.kind.index() == A::XLineKind; }

bool segments_intersect(Vec2 p0, Vec2 p1, Vec2 q0, Vec2 q1) {
    const Vec2 d = p1 - p0, e = q1 - q0;
    const double c = d.y * e.x - d.x * e.y;
    const double scale = std::max(std::hypot(d.x, d.y) * std::hypot(e.x, e.y), 1e-300);
    if (!(std::fabs(c) >= scale * 1e-14)) return false;
    const Vec2 w = q0 - p0;
    const double t = (w.y * e.x - w.x * e.y) / c;
    const double u = (w.y * d.x - w.x * d.y) / c;
    constexpr double lo = -1e-9, hi = 1.000000001;
    return t >= lo && t <= hi && u >= lo && u <= hi;
}

bool on_frozen_layer(Excluded excluded, const doc::Entity& e) {
    return std::any_of(excluded.begin(), excluded.end(),
                       [&](const std::string& n) { return ostrel::base::equals_ascii_nocase(n, e.common.layer); });
}

bool in_window(const doc::Drawing& d, const doc::Entity& e, std::optional<Bounds2> cached, const Bounds2& w,
               bool crossing, double tolerance) {
    const bool line_kind = infinite_line(e);
    if (line_kind && !crossing) return false;
    const Bounds2 box = cached ? *cached : doc::extents::entity_bounds(d, e);
    if (!line_kind) {
        if (!valid(box)) return false;
        const bool inside = contains(w, box);
        if (!crossing || inside) return inside;
        if (!valid(w) || !overlaps(box, w)) return false;
    }
    if (outline_meets_window(hit_polylines(d, e, tolerance), w)) return true;
    return !line_kind && window_inside_body(e, box, w);
}

std::vector<doc::Handle> select_window_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded,
                                          const Bounds2& window, bool crossing) {
    const auto index = index_for(d, space);
    const auto cands = candidates(d, space, index.get(), window, crossing, false);
    std::vector<doc::Handle> out;
    if (!cands) return out;
    const double tol = window_tol(window);
    for (const auto& c : *cands)
        if (selectable(d, excluded, *c.entity) && in_window(d, *c.entity, c.box, window, crossing, tol))
            out.push_back(c.entity->handle);
    return out;
}

std::vector<doc::Handle> select_polygon_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded,
                                           std::span<const Vec2> points, bool crossing) {
    std::vector<doc::Handle> out;
    if (points.size() < 3) return out;
    const auto index = index_for(d, space);
    const Bounds2 query = finite_box(points);
    const double tol = tol_of(query);
    const auto cands = candidates(d, space, index.get(), query, crossing, false);
    if (!cands) return out;
    for (const auto& c : *cands) {
        const doc::Entity& e = *c.entity;
        if (!selectable(d, excluded, e)) continue;
        if (infinite_line(e)) {
            if (!crossing) continue;
        } else {
            const Bounds2 box = box_of(d, c);
            if (!valid(box)) continue;
            if (!crossing && !contains(query, box)) continue;
            if (crossing && (!valid(query) || !overlaps(box, query))) continue;
        }
        const Outline outline = hit_polylines(d, e, tol);
        if (outline.empty()) continue;
        if (outline_crosses(outline, points, true)) {
            if (crossing) out.push_back(e.handle);
            continue;
        }
        bool all = true, any = false;
        for (const auto& line : outline)
            for (const Vec2 v : line) {
                const bool in = point_in_polygon(v, points);
                any = any || in;
                all = all && in;
            }
        if (crossing ? any : all) out.push_back(e.handle);
    }
    return out;
}

std::vector<doc::Handle> select_fence_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded,
                                         std::span<const Vec2> points) {
    std::vector<doc::Handle> out;
    const auto index = index_for(d, space);
    Bounds2 fence = finite_box(points);
    const double tol = tol_of(fence);
    if (valid(fence)) {
        fence.min -= Vec2{tol, tol};
        fence.max += Vec2{tol, tol};
    } else {
        fence = Bounds2::empty();
    }
    const auto cands = candidates(d, space, index.get(), fence, true, false);
    if (!cands || points.size() < 2) return out;
    for (const auto& c : *cands) {
        const doc::Entity& e = *c.entity;
        if (!selectable(d, excluded, e)) continue;
        if (!infinite_line(e)) {
            const Bounds2 box = box_of(d, c);
            if (!valid(box) || !valid(fence) || !overlaps(box, fence)) continue;
        }
        if (outline_crosses(hit_polylines(d, e, tol), points, false)) out.push_back(e.handle);
    }
    return out;
}

std::optional<std::vector<doc::Handle>> select_group_in(const doc::Drawing& d, const doc::Space& space,
                                                        Excluded excluded, std::string_view name) {
    const doc::EntityStore* store = d.space(space);
    if (store == nullptr) return std::nullopt;
    const std::string_view wanted = ostrel::base::trim_unicode(name);
    for (const auto& g : d.groups) {
        if (!ostrel::base::equals_ascii_nocase(g.name, wanted)) continue;
        std::vector<doc::Handle> out;
        for (const doc::Handle h : g.members)
            if (const doc::Entity* e = store->get(h); e != nullptr && selectable(d, excluded, *e)) out.push_back(h);
        return out;
    }
    return std::nullopt;
}

std::optional<doc::Handle> last_in(const doc::Drawing& d, const doc::EntityStore& store, Excluded excluded) {
    (void)d;
    std::optional<doc::Handle> last;
    for (const doc::Entity& e : store)
        if (!on_frozen_layer(excluded, e)) last = e.handle;
    return last;
}

bool preview_filtered(const doc::Drawing& d, const doc::Entity& e, std::uint32_t filter) {
    const std::size_t k = e.kind.index();
    if ((filter & 1) != 0) {
        const doc::Layer* l = d.layer(e.common.layer);
        if (l != nullptr && l->locked) return true;
    }
    if ((filter & 2) != 0 && k == A::InsertKind) {
        const doc::Block* b = d.block(doc::kind_get<doc::Insert>(e.kind).block);
        if (b != nullptr && b->xref_path) return true;
    }
    if ((filter & 4) != 0 && k == A::TableKind) return true;
    if ((filter & 8) != 0 && k == A::MTextKind) return true;
    if ((filter & 16) != 0 && k == A::HatchKind) return true;
    if ((filter & 32) != 0)
        for (const auto& g : d.groups)
            if (std::find(g.members.begin(), g.members.end(), e.handle) != g.members.end()) return true;
    return false;
}

}  // namespace quorvane::engine::select
