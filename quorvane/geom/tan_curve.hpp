// A curve as the fillet search sees it: anything that gives a point and a
// direction for a parameter.
//
// The fillet command wraps each picked object as a `TanCurve`: a line as the
// infinite line through its two points, an arc as its full circle, an elliptical
// arc as its full ellipse, a spline as itself. Offsetting by a signed distance
// along the left normal is what the tangent-circle search intersects.
#pragma once

#include <optional>
#include <variant>

#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/curve.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom::fillet {

// The parameters over which a curve is searched. An unbounded curve (a line, or a
// periodic circle or ellipse) may be refined past the ends; a bounded one may not.
struct ParamRange {
    double lo = 0.0;
    double hi = 0.0;
    bool bounded = false;
};

class TanCurve {
public:
    using Shape = std::variant<Line, Circle, Ellipse, Spline>;

    // Implicit on purpose: callers pass a Line, Circle, Ellipse or Spline directly.
    TanCurve(Line line) : shape_(line) {}
    TanCurve(Circle circle) : shape_(circle) {}
    TanCurve(Ellipse ellipse) : shape_(ellipse) {}
    TanCurve(Spline spline);

    const Shape& shape() const { return shape_; }

    // Line: a + u·(b − a); circle and ellipse: the angle parameter over the full
    // curve (start and end angles of an ellipse are not used); spline: evaluated at u.
    Vec2 point(double u) const;
    // dPoint/du; (0, 0) for an invalid spline or a non-finite spline derivative.
    Vec2 derivative(double u) const;
    // The point at u moved by `d` along the left normal (inside a circle or ellipse
    // for d > 0); none where the curve has no direction or the result is not finite.
    std::optional<Vec2> offset(double u, double d) const;
    // Parameters to search: a line over the projections of `box`'s corners, a circle
    // or ellipse over one turn, a spline over its knot domain. None for a degenerate
    // curve.
    std::optional<ParamRange> range(const Bounds2& box) const;
    // The box every search box must include for this curve: the line's points, the
    // circle's or ellipse's full box, the spline's finite control points.
    Bounds2 extent() const;
    // Intervals when sampling the curve's offset.
    std::size_t sample_intervals() const;

private:
    Shape shape_;
    bool spline_valid_ = false;
};

}  // namespace quorvane::geom::fillet
