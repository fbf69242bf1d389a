#include "dravix/entities/spline_kinds.hpp"

#include <algorithm>

namespace dravix {
namespace {

BoundingBox3D box_of(const std::vector<Vector3>& points) {
    if (points.empty()) return {};
    BoundingBox3D b{points.front(), points.front()};
    for (const Vector3& p : points) b.include(p);
    return b;
}

void move_all(std::vector<Vector3>& points, const Vector3& d) {
    for (Vector3& p : points) p = p + d;
}

}  // namespace

std::pair<std::int32_t, std::vector<double>> Spline::clamped_knots_with_degree(std::int32_t degree,
                                                                               std::size_t control_point_count) {
    const std::size_t n = control_point_count;
    if (n < 2) return {degree, {}};
    const std::size_t p = degree <= 0 ? 1 : std::min<std::size_t>(static_cast<std::size_t>(degree), n - 1);
    std::vector<double> knots(p + 1, 0.0);
    knots.reserve(n + p + 1);
    const std::size_t spans = n - p;
    for (std::size_t j = 1; j < spans; ++j) knots.push_back(static_cast<double>(j) / static_cast<double>(spans));
    knots.insert(knots.end(), p + 1, 1.0);
    return {static_cast<std::int32_t>(p), std::move(knots)};
}

Spline Spline::from_control_points(std::int32_t degree, std::vector<Vector3> points) {
    Spline s;
    auto [p, knots] = clamped_knots_with_degree(degree, points.size());
    s.degree = p;
    s.knots = std::move(knots);
    s.control_points = std::move(points);
    return s;
}

BoundingBox3D Spline::bounding_box() const {
    return box_of(control_points.empty() ? fit_points : control_points);
}

void Spline::translate(const Vector3& d) {
    move_all(control_points, d);
    move_all(fit_points, d);
}

void Helix::translate(const Vector3& d) {
    spline.translate(d);
    axis_base_point = axis_base_point + d;
    start_point = start_point + d;
}

}  // namespace dravix
