#include "quorvane/doc/entities/tolerance.hpp"

#include <cmath>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {

namespace {

// The frame's direction angle; 0 when `dir` gives none.
double direction_angle(geom::Vec3 dir) {
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !(std::hypot(dir.x, dir.y) > 1e-12)) return 0.0;
    return geom::norm_angle(std::atan2(dir.y, dir.x));
}

bool usable_size(double v) { return std::isfinite(v) && v > 0.0; }

// DIMSCALE read as a number; 1 when it is missing, a point, not a number, or
// not positive and finite.
double header_dimscale(const Drawing& d) {
    const HVal* v = d.header.get("DIMSCALE");
    const std::optional<double> f = v != nullptr ? v->as_f64() : std::nullopt;
    return f && usable_size(*f) ? *f : 1.0;
}

}  // namespace

std::pair<double, double> Tolerance::text_size(const Drawing& d) const {
    const DimStyle* found = d.dim_style(style);
    const DimStyle fallback{};
    const DimStyle& s = found != nullptr ? *found : fallback;
    const double scale = usable_size(s.scale) ? s.scale : header_dimscale(d);
    const TextStyle* ts = d.text_style(s.text_style);
    // A text style of fixed height wins, and that height is not scaled.
    double height = ts != nullptr && usable_size(ts->height) ? ts->height : s.text_height * scale;
    if (!usable_size(height)) height = 0.18;
    return {height, s.text_gap * scale};
}

void transform(Tolerance& k, const Xform& x) {
    k.insert = x.point(k.insert);
    // A mirrored frame keeps reading along its own direction.
    const double angle = geom::norm_angle(x.mirror ? direction_angle(k.dir) : direction_angle(k.dir) + x.rot);
    k.dir = {std::cos(angle), std::sin(angle), 0.0};
}

void scale_heights(Tolerance& k, const ZScale& z) { z.apply(k.insert); }

void grips(const Tolerance& k, std::vector<geom::Vec2>& out) { out.push_back(k.insert.xy()); }

void prims(const Tolerance& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.insert.xy())); }

}  // namespace quorvane::doc
