#include "quorvane/doc/entities/wipeout.hpp"

#include <cmath>

#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

bool Wipeout::is_closed() const { return boundary.size() >= 2 && boundary.front() == boundary.back(); }

std::size_t Wipeout::distinct_vertices() const { return is_closed() ? boundary.size() - 1 : boundary.size(); }

std::vector<geom::Vec2> Wipeout::closed_boundary() const {
    std::vector<geom::Vec2> out = boundary;
    if (out.size() >= 2 && !is_closed()) out.push_back(out.front());
    return out;
}

bool Wipeout::set_vertex(std::size_t index, geom::Vec2 p) {
    const bool was_closed = is_closed();
    if (index >= distinct_vertices() || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    boundary[index] = p;
    if (was_closed && index == 0)
        boundary.back() = p;
    else if (!was_closed && is_closed())
        // The move closed an open outline: repeat the first point so it keeps its
        // distinct vertices instead of losing the last one to the closing point.
        boundary.push_back(boundary.front());
    return true;
}

void transform(Wipeout& k, const Xform& x) {
    for (geom::Vec2& p : k.boundary) p = x.point(p);
}

// The boundary is a plane outline without stored heights.
void scale_heights(Wipeout&, const ZScale&) {}

void grips(const Wipeout& k, std::vector<geom::Vec2>& out) {
    out.insert(out.end(), k.boundary.begin(), k.boundary.begin() + static_cast<std::ptrdiff_t>(k.distinct_vertices()));
}

void prims(const Wipeout& k, std::vector<Prim>& out) {
    const auto pts = k.closed_boundary();
    for (std::size_t i = 1; i < pts.size(); ++i) out.push_back(Prim::line(pts[i - 1], pts[i]));
}

}  // namespace quorvane::doc
