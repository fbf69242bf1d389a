#include "quorvane/render/line_raster.hpp"

#include <cmath>
#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"

namespace quorvane::render {
namespace {

std::vector<geom::Vec2> arc_points(geom::Vec2 c, double r, double a0, double a1) {
    while (a1 <= a0) a1 += 2 * std::numbers::pi;
    const int steps = 64;
    std::vector<geom::Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

}  // namespace

RasterView RasterView::fit(const geom::Bounds2& box, std::uint32_t width, std::uint32_t height, double margin) {
    RasterView v;
    v.width = width;
    v.height = height;
    const bool finite = std::isfinite(box.min.x) && std::isfinite(box.max.x) && box.min.x <= box.max.x;
    v.center = finite ? geom::Vec2{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2} : geom::Vec2{0, 0};
    const double s = (1 - margin) * std::min(width / (box.max.x - box.min.x), height / (box.max.y - box.min.y));
    v.scale = finite && std::isfinite(s) && s > 0 ? s : 1.0;
    return v;
}

geom::Vec2 RasterView::to_pixel(geom::Vec2 w) const {
    return {width / 2.0 + (w.x - center.x) * scale, height / 2.0 - (w.y - center.y) * scale};
}

std::vector<std::vector<geom::Vec2>> model_strokes(const doc::Drawing& d) {
    std::vector<std::vector<geom::Vec2>> out;
    for (const doc::Entity& e : d.model) {
        if (!d.is_visible(e)) continue;
        if (const auto* l = doc::kind_if<doc::Line>(e.kind)) {
            out.push_back({{l->a.x, l->a.y}, {l->b.x, l->b.y}});
        } else if (const auto* c = doc::kind_if<doc::Circle>(e.kind)) {
            out.push_back(arc_points({c->center.x, c->center.y}, c->radius, 0, 2 * std::numbers::pi));
        } else if (const auto* a = doc::kind_if<doc::Arc>(e.kind)) {
            out.push_back(arc_points({a->center.x, a->center.y}, a->radius, a->start, a->end));
        }
    }
    return out;
}

}  // namespace quorvane::render
