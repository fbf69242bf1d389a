#include "quorvane/engine/snap/viewport.hpp"

#include <cmath>

#include "quorvane/engine/snap/snap_curve.hpp"

namespace quorvane::engine::snap::viewport {

namespace {

double twist_of(const doc::Viewport& vp) { return std::isfinite(vp.twist.value) ? vp.twist.value : 0.0; }

bool positive_finite(double v) { return std::isfinite(v) && v > 0.0; }

bool finite_box(const geom::Bounds2& b) { return !b.is_empty() && finite(b.min) && finite(b.max); }

// The curve of a deferred snap carried onto the sheet; none when a value does
// not survive the mapping.
std::optional<SnapCurve> curve_on_sheet(const Projection& p, const SnapCurve& curve) {
    const double twist = twist_of(*p.viewport);
    auto radius = [&](double r) -> std::optional<double> {
        const double on_sheet = r * p.scale;
        return positive_finite(on_sheet) ? std::optional(on_sheet) : std::nullopt;
    };
    SnapCurve out = curve;
    if (auto* line = std::get_if<SnapCurve::Line>(&out.shape)) {
        line->a = p.to_sheet(line->a);
        line->b = p.to_sheet(line->b);
        if (!finite(line->a) || !finite(line->b)) return std::nullopt;
    } else if (auto* circle = std::get_if<SnapCurve::Circle>(&out.shape)) {
        const auto r = radius(circle->radius);
        circle->center = p.to_sheet(circle->center);
        if (!r || !finite(circle->center)) return std::nullopt;
        circle->radius = *r;
    } else if (auto* arc = std::get_if<SnapCurve::Arc>(&out.shape)) {
        const auto r = radius(arc->radius);
        arc->center = p.to_sheet(arc->center);
        const double start = arc->start + twist;
        const double end = arc->end + twist;
        if (!r || !finite(arc->center) || !std::isfinite(start) || !std::isfinite(end)) return std::nullopt;
        arc->radius = *r;
        arc->start = normalised(start);
        arc->end = normalised(end);
    }
    return out;
}

}  // namespace

std::optional<Projection> Projection::make(doc::Handle handle, const doc::Viewport& vp) {
    if (vp.id == 1) return std::nullopt;
    if (!finite(vp.center.xy()) || !finite(vp.view_center)) return std::nullopt;
    if (!positive_finite(vp.width) || !positive_finite(vp.height) || !positive_finite(vp.view_height)) return std::nullopt;
    const double s = vp.height / vp.view_height;
    if (!positive_finite(s) || !positive_finite(1 / s)) return std::nullopt;
    Projection p{&vp, handle, s, {}, {}};
    const Vec2 half{vp.width / 2, vp.height / 2};
    const Vec2 c = vp.center.xy();
    p.sheet = geom::Bounds2{c - half, c + half};
    if (!finite(p.sheet.min) || !finite(p.sheet.max)) return std::nullopt;
    for (const Vec2 corner : {p.sheet.min, p.sheet.max, Vec2{p.sheet.min.x, p.sheet.max.y}, Vec2{p.sheet.max.x, p.sheet.min.y}}) {
        const Vec2 m = p.to_model(corner);
        if (!finite(m)) return std::nullopt;
        p.model.extend(m);
    }
    if (!finite_box(p.model)) return std::nullopt;
    return p;
}

Vec2 Projection::to_sheet(Vec2 model_point) const {
    return viewport->center.xy() + turned(model_point - viewport->view_center, twist_of(*viewport)) * scale;
}

Vec2 Projection::to_model(Vec2 sheet_point) const {
    return viewport->view_center + turned((sheet_point - viewport->center.xy()) / scale, -twist_of(*viewport));
}

std::optional<SnapHit> Projection::hit(const SnapHit& found) const {
    const Vec2 p = to_sheet(found.point);
    if (!finite(p) || !sheet.contains(p)) return std::nullopt;
    SnapHit out = found;
    out.point = p;
    out.viewport = ViewportPoint{found.point, handle, scale};
    if (out.deferred) {
        auto curve = curve_on_sheet(*this, out.deferred->curve);
        if (!curve) return std::nullopt;
        out.deferred->curve = *curve;
        out.deferred->pick = p;
    }
    return out;
}

std::vector<Projection> near(const doc::Drawing& drawing, const doc::Space& space, Vec2 cursor, double radius) {
    if (space.is_model() || !finite(cursor)) return {};
    const doc::EntityStore* store = drawing.space(space);
    if (store == nullptr) return {};
    const geom::Bounds2 box{cursor - Vec2{radius, radius}, cursor + Vec2{radius, radius}};
    std::vector<Projection> out;
    std::size_t seen = 0;
    for (const doc::Entity& e : *store) {
        const auto* vp = doc::kind_if<doc::Viewport>(e.kind);
        if (vp == nullptr) continue;
        if (++seen > MAX_VIEWPORTS) break;
        if (!e.common.visible) continue;
        if (const doc::Layer* layer = drawing.layer(e.common.layer); layer != nullptr && layer->frozen) continue;
        auto p = Projection::make(e.handle, *vp);
        if (p && boxes_touch(p->sheet, box)) out.push_back(*p);
    }
    return out;
}

}  // namespace quorvane::engine::snap::viewport
