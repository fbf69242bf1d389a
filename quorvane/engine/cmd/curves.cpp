#include "quorvane/engine/cmd/curves.hpp"

#include <cmath>

#include "quorvane/geom/curve.hpp"

namespace quorvane::engine::cmd::curves {

double bulge_through(geom::Vec2 a, geom::Vec2 b, geom::Vec2 through) {
    const auto arc = geom::Arc::from_3_points(a, through, b);
    if (!arc) return 0.0;
    // Travelled counter-clockwise, the arc keeps the point on the right of the chord.
    const bool ccw = (b - a).cross(through - a) < 0;
    const double q = std::tan(arc->sweep() / 4);
    return ccw ? q : -q;
}

}  // namespace quorvane::engine::cmd::curves
