#include "quorvane/render/display.hpp"

#include <iterator>
#include <limits>

namespace quorvane::render::display {

namespace {

std::uint32_t u32(std::size_t n) { return static_cast<std::uint32_t>(n); }

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

void append(DisplayList& dest, DisplayList&& src) {
    const std::uint32_t prims = u32(dest.prims.size()), points = u32(dest.points.size()),
                        tris = u32(dest.tri_points.size()), images = u32(dest.images.size());
    if (!src.pens.empty()) dest.pens.resize(prims);
    dest.prims.reserve(dest.prims.size() + src.prims.size());
    for (DPrim p : src.prims) {
        p.start += p.uses_tri_points() ? tris : points;
        if (p.kind == PrimKind::Picture) p.image += images;
        dest.prims.push_back(p);
    }
    dest.images.insert(dest.images.end(), std::make_move_iterator(src.images.begin()),
                       std::make_move_iterator(src.images.end()));
    for (PlotText t : src.texts) {
        if (t.prim < LOST_PRIM) t.prim = static_cast<std::uint64_t>(t.prim) + prims < LOST_PRIM ? t.prim + prims : LOST_PRIM;
        dest.texts.push_back(std::move(t));
    }
    dest.points.insert(dest.points.end(), src.points.begin(), src.points.end());
    dest.tri_points.insert(dest.tri_points.end(), src.tri_points.begin(), src.tri_points.end());
    dest.layers.insert(dest.layers.end(), src.layers.begin(), src.layers.end());
    dest.pens.insert(dest.pens.end(), src.pens.begin(), src.pens.end());
    dest.bounds.extend(src.bounds);
    dest.nested = saturating_add(dest.nested, src.nested);
    dest.truncated = dest.truncated || src.truncated;
}

}  // namespace quorvane::render::display
