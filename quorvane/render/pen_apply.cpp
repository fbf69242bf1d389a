#include <cmath>
#include <limits>

#include "quorvane/render/pen.hpp"

namespace quorvane::render::pen {

namespace {

using geom::Vec2;

// The primitive becomes a fill over the result, unless the indices would pass 32 bits.
void replace(DisplayList& list, DPrim& p, std::vector<Vec2>&& tris) {
    constexpr std::uint64_t LIMIT = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t start = list.tri_points.size(), count = tris.size();
    if (start > LIMIT || count > LIMIT || start + count > LIMIT) return;
    list.tri_points.insert(list.tri_points.end(), tris.begin(), tris.end());
    p.kind = PrimKind::Fill;
    p.start = static_cast<std::uint32_t>(start);
    p.count = static_cast<std::uint32_t>(count);
    p.width = 0.0f;
}

}  // namespace

void apply(DisplayList& list, double mm_per_unit) {
    const std::vector<Pen> pens = std::move(list.pens);
    list.pens.clear();
    if (!(std::isfinite(mm_per_unit) && mm_per_unit > 0.0)) return;
    std::uint64_t budget = PATTERN_CELL_BUDGET;
    const std::size_t n = std::min(pens.size(), list.prims.size());
    for (std::size_t i = 0; i < n; ++i) {
        DPrim& p = list.prims[i];
        const Pen& pen = pens[i];
        if (p.kind == PrimKind::Stroke) {
            if ((pen.end == EndObject && pen.join == JoinObject) || !(p.width > THIN_WIDTH_MM)) continue;
            const std::span<const Vec2> r = display::range(list, p);
            const std::vector<Vec2> pts(r.begin(), r.end());
            replace(list, p, stroke(pts, pen.end, pen.join, p.width * 0.5 / mm_per_unit));
        } else if (p.kind == PrimKind::Fill) {
            if (pen.fill == FillObject || pen.fill == FillSolid) continue;
            const std::span<const Vec2> r = display::range(list, p);
            const std::vector<Vec2> tris(r.begin(), r.end());
            if (auto out = pattern(tris, pen.fill, budget, 1.0 / mm_per_unit)) replace(list, p, std::move(*out));
        }
    }
}

}  // namespace quorvane::render::pen
