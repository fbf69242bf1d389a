// Points on splines and ellipses that the snap modes need but no closed form
// gives: the arc-length midpoint, and the points where a line from a given point
// touches the curve or meets it at a right angle. A curve is viewed as a point
// function with its derivative over a parameter interval, sampled at a fixed
// number of steps so that a query costs the same however large the curve is.
// Tangents to an ellipse are exact, through the map onto the unit circle.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "quorvane/geom/curve.hpp"
#include "quorvane/geom/spline.hpp"

namespace quorvane::engine::snap::curves {

using geom::Vec2;

// Zero where the line from the query point to the curve point is tangent
// (`tangent`) or square (`perpendicular`) to the curve; d is the curve point minus
// the query point, D the derivative there.
using Condition = double (*)(Vec2 d, Vec2 D);
double tangent(Vec2 d, Vec2 D);
double perpendicular(Vec2 d, Vec2 D);

// Samples per query interval.
inline constexpr int STEPS = 512;
// Most points one root search reports.
inline constexpr std::size_t MAX_ROOTS = 16;

// A borrowed view of one curve for one query: the curve must outlive it.
struct Param {
    std::function<Vec2(double)> point;
    std::function<Vec2(double)> derivative;
    double t0 = 0.0;
    double t1 = 0.0;

    // Over the spline's own parameter range; the derivative is a central difference.
    static Param spline(const geom::Spline& s);
    // Over [t0, t1] in the ellipse's parameter.
    static Param ellipse(const geom::Ellipse& e, double t0, double t1);

    // The arc-length midpoint over the interval.
    std::optional<Vec2> mid() const;
    // The points where `c` is zero, in parameter order, at most MAX_ROOTS.
    std::vector<Vec2> solve(Condition c, Vec2 q) const;
};

std::optional<Vec2> spline_mid(const geom::Spline& s);
std::optional<Vec2> ellipse_mid(const geom::Ellipse& e);
std::vector<Vec2> spline_tangents(const geom::Spline& s, Vec2 q);
std::vector<Vec2> spline_perpendiculars(const geom::Spline& s, Vec2 q);
// At most two, within the arc.
std::vector<Vec2> ellipse_tangents(const geom::Ellipse& e, Vec2 q);
std::vector<Vec2> ellipse_perpendiculars(const geom::Ellipse& e, Vec2 q);

}  // namespace quorvane::engine::snap::curves
