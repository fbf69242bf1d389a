#include "quorvane/render/display.hpp"

#include <algorithm>
#include <iterator>
#include <limits>

#include "ostrel/base/saturating_add.hpp"

namespace quorvane::render::display {

namespace {

std::uint32_t u32(std::size_t n) { return static_cast<std::uint32_t>(n); }

std::uint32_t saturating_u32(std::uint64_t n) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

void append(DisplayList& dest, DisplayList&& src) {
    const std::uint32_t prims = u32(dest.prims.size()), points = u32(dest.points.size()),
                        tris = u32(dest.tri_points.size()), images = u32(dest.images.size());
    if (!src.pens.empty()) dest.pens.resize(prims);
    dest.prims.reserve(dest.prims.size() + src.prims.size());
    for (DPrim p : src.prims) {
        p.start += p.uses_tri_points() ? tris : points;
        if (p.kind == PrimKind::Picture) p.image = saturating_u32(std::uint64_t{p.image} + images);
        dest.prims.push_back(p);
    }
    dest.images.insert(dest.images.end(), std::make_move_iterator(src.images.begin()),
                       std::make_move_iterator(src.images.end()));
    dest.points.insert(dest.points.end(), src.points.begin(), src.points.end());
    dest.tri_points.insert(dest.tri_points.end(), src.tri_points.begin(), src.tri_points.end());
    dest.layers.insert(dest.layers.end(), src.layers.begin(), src.layers.end());
    dest.pens.insert(dest.pens.end(), src.pens.begin(), src.pens.end());
    dest.texts.reserve(dest.texts.size() + src.texts.size());
    for (PlotText& t : src.texts) {
        if (t.prim != TEXT_UNLINKED && t.prim != TEXT_LINK_LOST) t.prim = saturating_u32(std::uint64_t{t.prim} + prims);
        dest.texts.push_back(std::move(t));
    }
    dest.bounds.extend(src.bounds);
    dest.nested = ostrel::base::sat_add<std::uint64_t>(dest.nested, src.nested);
    dest.truncated = dest.truncated || src.truncated;
}

std::span<const geom::Vec2> range(const DisplayList& list, const DPrim& p) {
    const std::vector<geom::Vec2>& arr = p.uses_tri_points() ? list.tri_points : list.points;
    if (std::uint64_t{p.start} + p.count > arr.size()) return {};
    return std::span<const geom::Vec2>(arr).subspan(p.start, p.count);
}

}  // namespace quorvane::render::display
