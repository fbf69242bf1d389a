#include "quorvane/engine/ucs_frame.hpp"

#include <cmath>

#include "quorvane/base/numeric.hpp"

namespace quorvane::engine {
namespace {

bool finite(geom::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool usable_length(double l) { return std::isfinite(l) && l > 1e-9; }

bool flat_and_counter_clockwise(const UcsFrame& f) {
    return std::fabs(f.x_axis.z) <= 1e-9 && std::fabs(f.y_axis.z) <= 1e-9 &&
           f.x_axis.x * f.y_axis.y > f.x_axis.y * f.y_axis.x;
}

}  // namespace

std::optional<UcsFrame> UcsFrame::make(geom::Vec3 origin, geom::Vec3 x_dir, geom::Vec3 y_dir) {
    if (!finite(origin) || !finite(x_dir) || !finite(y_dir)) return std::nullopt;
    const double lx = x_dir.len(), ly = y_dir.len();
    if (!usable_length(lx) || !usable_length(ly)) return std::nullopt;
    const geom::Vec3 x = x_dir / lx;
    const geom::Vec3 y = y_dir - x * x.dot(y_dir);
    const double lyp = y.len();
    if (!std::isfinite(lyp) || !(lyp > ly * 1e-9)) return std::nullopt;
    return UcsFrame{origin, x, y / lyp};
}

std::optional<UcsFrame> UcsFrame::from_points(const UcsFrame& base, geom::Vec3 origin, std::optional<geom::Vec3> on_x,
                                              std::optional<geom::Vec3> in_plane) {
    if (!on_x) {
        if (!finite(origin)) return std::nullopt;
        return UcsFrame{origin, base.x_axis, base.y_axis};
    }
    const geom::Vec3 x = *on_x - origin;
    if (in_plane) return make(origin, x, *in_plane - origin);
    const double lx = x.len();
    if (!usable_length(lx)) return std::nullopt;
    const geom::Vec3 z = base.x_axis.cross(base.y_axis);
    return make(origin, x, z.cross(x / lx));
}

doc::Ucs UcsFrame::record(std::string name) const { return doc::Ucs{std::move(name), origin, x_axis, y_axis}; }

bool UcsFrame::is_world() const {
    const double o = origin.len();
    return o <= (o + 1.0) * 1e-9 && flat_and_counter_clockwise(*this) &&
           (x_axis - geom::Vec3{1.0, 0.0, 0.0}).len() <= 1e-9;
}

bool UcsFrame::is_plan() const { return flat_and_counter_clockwise(*this); }

double UcsFrame::rotation() const {
    if (!is_plan()) return 0.0;
    double a = std::atan2(x_axis.y, x_axis.x);
    if (!std::isfinite(a)) return 0.0;
    if (a < 0.0) a += TAU;
    return a >= TAU ? 0.0 : a;
}

geom::Vec2 UcsFrame::to_world(geom::Vec2 uv) const {
    return origin.xy() + x_axis.xy() * uv.x + y_axis.xy() * uv.y;
}

}  // namespace quorvane::engine
