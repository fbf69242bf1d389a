#include "dravix/entities/dimension.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <numbers>
#include <vector>

namespace dravix {
namespace {

constexpr double EPS = std::numeric_limits<double>::epsilon();
constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double TURN_TOLERANCE = 1e-12;

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

double length(const Vector3& v) { return std::sqrt(v.length_squared()); }
double distance(const Vector3& a, const Vector3& b) { return length(a - b); }

double modulo_turn(double a) {
    double r = std::fmod(a, TWO_PI);
    if (r < 0) r += TWO_PI;
    return r;
}

struct ObjectAxes {
    Vector3 x, y;
    explicit ObjectAxes(const Vector3& normal) {
        const Matrix3 m = Matrix3::arbitrary_axis(normal);
        x = {m.m[0], m.m[3], m.m[6]};
        y = {m.m[1], m.m[4], m.m[7]};
    }
};

// The plain angle between two legs, 0 for a degenerate one.
double plain_angle(const Vector3& a, const Vector3& b) {
    const double la = length(a), lb = length(b);
    if (la <= EPS || lb <= EPS) return 0;
    return std::acos(std::clamp(a.dot(b) / (la * lb), -1.0, 1.0));
}

// The closest points of the infinite lines p + s·d1 and q + t·d2 (not parallel).
std::pair<Vector3, Vector3> closest_points(const Vector3& p, const Vector3& d1, const Vector3& q, const Vector3& d2) {
    const Vector3 w = p - q;
    const double a = d1.dot(d1), b = d1.dot(d2), c = d2.dot(d2), d = d1.dot(w), e = d2.dot(w);
    const double den = a * c - b * b;
    const double s = (b * e - c * d) / den, t = (a * e - b * d) / den;
    return {p + d1 * s, q + d2 * t};
}

double arc_length(const DimensionArc& a) {
    const double diff = a.end_angle - a.start_angle;
    double sweep = modulo_turn(diff);
    if (std::fabs(diff) > TURN_TOLERANCE && sweep <= TURN_TOLERANCE) {
        sweep = TWO_PI;
    } else if (std::fabs(diff) <= TURN_TOLERANCE && sweep <= TURN_TOLERANCE) {
        const Vector3 u = a.first_point - a.arc_center, v = a.second_point - a.arc_center;
        sweep = modulo_turn(std::atan2(v.y, v.x) - std::atan2(u.y, u.x));
    }
    return distance(a.arc_center, a.first_point) * sweep;
}

double linear_length(const DimensionLinear& l) {
    const ObjectAxes axes(l.base.normal);
    const Vector3 d = axes.x * std::cos(l.rotation) + axes.y * std::sin(l.rotation);
    const double v = std::fabs((l.second_point - l.first_point).dot(d));
    return std::isfinite(v) ? v : 0.0;
}

BoundingBox3D box_around(std::initializer_list<Vector3> points) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    BoundingBox3D b{{NaN, NaN, NaN}, {NaN, NaN, NaN}};
    for (const Vector3& p : points) {
        b.min = {std::fmin(b.min.x, p.x), std::fmin(b.min.y, p.y), std::fmin(b.min.z, p.z)};
        b.max = {std::fmax(b.max.x, p.x), std::fmax(b.max.y, p.y), std::fmax(b.max.z, p.z)};
    }
    return b;
}

}  // namespace

DimensionBase DimensionBase::make(std::uint8_t type) {
    DimensionBase b;
    b.dimension_type = type;
    return b;
}

DimensionAligned DimensionAligned::make(const Vector3& first, const Vector3& second) {
    DimensionAligned d;
    d.first_point = first;
    d.second_point = second;
    d.base.actual_measurement = distance(first, second);
    return d;
}

DimensionLinear DimensionLinear::make(const Vector3& first, const Vector3& second) {
    DimensionLinear d;
    d.first_point = first;
    d.second_point = second;
    d.base.actual_measurement = distance(first, second);
    return d;
}

DimensionRadius DimensionRadius::make(const Vector3& center, const Vector3& chord_point) {
    DimensionRadius d;
    d.center = center;
    d.chord_point = chord_point;
    d.base.actual_measurement = distance(center, chord_point);
    return d;
}

DimensionDiameter DimensionDiameter::make(const Vector3& chord_point, const Vector3& definition_point) {
    DimensionDiameter d;
    d.chord_point = chord_point;
    d.definition_point = d.base.definition_point = definition_point;
    d.base.actual_measurement = distance(chord_point, definition_point);
    return d;
}

DimensionOrdinate DimensionOrdinate::make(const Vector3& feature_point, const Vector3& leader_end_point, bool is_x_type) {
    DimensionOrdinate d;
    d.feature_point = feature_point;
    d.leader_end_point = leader_end_point;
    d.is_x_type = is_x_type;
    d.base.actual_measurement = d.measurement();
    return d;
}

std::optional<double> selected_line_sector_radians(const Vector3& vertex, const Vector3& d1, const Vector3& d2,
                                                   const Vector3& point, const Vector3& normal) {
    const Vector3 to_point = point - vertex;
    if (d1.length_squared() <= EPS || d2.length_squared() <= EPS || to_point.length_squared() <= EPS)
        return std::nullopt;
    Vector3 n;
    const double in_plane = std::max(length(d1), length(d2)) * length(normal) * 1e-9;
    if (normal.length_squared() > EPS && std::fabs(d1.dot(normal)) <= in_plane && std::fabs(d2.dot(normal)) <= in_plane) {
        n = normal * (1 / length(normal));
    } else {
        n = d1.cross(d2);
        if (n.length_squared() <= EPS) return std::nullopt;
        n = n * (1 / length(n));
    }
    const Vector3 x = d1 * (1 / length(d1));
    const Vector3 y = n.cross(x).normalized_or_self();
    auto angle = [&](const Vector3& v) { return modulo_turn(std::atan2(v.dot(y), v.dot(x))); };
    std::array<double, 4> s = {angle(d1), modulo_turn(angle(d1) + PI), angle(d2), modulo_turn(angle(d2) + PI)};
    std::sort(s.begin(), s.end(), [](double a, double b) { return std::strong_order(a, b) < 0; });
    const double t = angle(to_point);
    const std::array<std::pair<double, double>, 4> sectors = {{{s[0], s[1]}, {s[1], s[2]}, {s[2], s[3]}, {s[3], s[0] + TWO_PI}}};
    for (const auto& [a, b] : sectors) {
        const double tt = t + TURN_TOLERANCE < a ? t + TWO_PI : t;
        if (a - TURN_TOLERANCE <= tt && tt <= b + TURN_TOLERANCE) return std::clamp(b - a, 0.0, PI);
    }
    return std::nullopt;
}

double DimensionAngular2Ln::measurement_radians() const {
    const Vector3 d1 = first_line_end - first_line_start, d2 = second_line_end - second_line_start;
    const double c2 = d1.cross(d2).length_squared();
    if (d1.length_squared() * d2.length_squared() * 1e-24 < c2 && std::isfinite(c2)) {
        const auto [p1, p2] = closest_points(first_line_start, d1, second_line_start, d2);
        if (distance(p1, p2) <= 1e-9 * std::max({length(p1), length(p2), 1.0})) {
            const Vector3 vertex = (p1 + p2) * 0.5;
            if (auto a = selected_line_sector_radians(vertex, d1, d2, arc_point, base.normal)) return *a;
        }
    }
    return plain_angle(d1, d2);
}

double DimensionAngular3Pt::measurement_radians() const {
    const Vector3 e1 = first_point - angle_vertex, e2 = second_point - angle_vertex;
    if (auto a = selected_line_sector_radians(angle_vertex, e1, e2, arc_point, base.normal)) return *a;
    return plain_angle(e1, e2);
}

double DimensionOrdinate::measurement() const {
    const ObjectAxes axes(base.normal);
    const Vector3 f = feature_point - origin;
    const double dx = f.dot(axes.x), dy = f.dot(axes.y), h = base.horizontal_direction;
    return is_x_type ? std::fabs(dx * std::cos(h) - dy * std::sin(h)) : std::fabs(dx * std::sin(h) + dy * std::cos(h));
}

std::array<Vector3, 4> DimensionOrdinate::leader_polyline(double gap, double start_offset,
                                                          std::optional<double> start_before_kink) const {
    const ObjectAxes axes(base.normal);
    const double h = base.horizontal_direction;
    const Vector3 datum_x = axes.x * std::cos(h) - axes.y * std::sin(h);
    const Vector3 datum_y = axes.x * std::sin(h) + axes.y * std::cos(h);
    Vector3 u = is_x_type ? datum_y : datum_x;
    Vector3 c = is_x_type ? datum_x : datum_y;
    const Vector3 delta = leader_end_point - feature_point;
    const double g = std::max(gap, 0.0);
    if (delta.dot(u) < 0) u = u * -1;
    const double k = std::max(std::fabs(delta.dot(u)) - 2 * g, g);
    const Vector3 kink = feature_point + u * k;
    const Vector3 start = start_before_kink ? kink - u * std::max(*start_before_kink, 0.0)
                                            : feature_point + u * std::max(start_offset, 0.0);
    if (delta.dot(c) < 0) c = c * -1;
    return {start, kink, leader_end_point - c * g, leader_end_point};
}

const DimensionBase& Dimension::base() const { return const_cast<Dimension*>(this)->base_mut(); }

DimensionBase& Dimension::base_mut() {
    return std::visit([](auto& r) -> DimensionBase& { return r.base; }, kind_);
}

double Dimension::measurement() const {
    return std::visit(
        Overload{
            [](const DimensionAligned& d) { return distance(d.first_point, d.second_point); },
            [](const DimensionLinear& d) { return linear_length(d); },
            [](const DimensionRadius& d) { return distance(d.center, d.chord_point); },
            [](const DimensionDiameter& d) { return distance(d.definition_point, d.chord_point); },
            [](const DimensionAngular2Ln& d) { return d.measurement_radians() * DEGREES_PER_RADIAN; },
            [](const DimensionAngular3Pt& d) { return d.measurement_radians() * DEGREES_PER_RADIAN; },
            [](const DimensionOrdinate& d) { return d.measurement(); },
            [](const DimensionArc& d) { return arc_length(d); },
            [](const DimensionLargeRadial& d) { return distance(d.center, d.chord_point); },
        },
        kind_);
}

std::string_view Dimension::type_name() const {
    constexpr std::string_view NAMES[] = {
        "DIMENSION_ALIGNED",        "DIMENSION_LINEAR",   "DIMENSION_RADIUS", "DIMENSION_DIAMETER",
        "DIMENSION_ANGULAR_2LINE",  "DIMENSION_ANGULAR_3POINT", "DIMENSION_ORDINATE", "ARC_DIMENSION",
        "LARGE_RADIAL_DIMENSION",
    };
    return NAMES[kind_.index()];
}

BoundingBox3D Dimension::bounding_box() const {
    return std::visit(
        Overload{
            [](const DimensionAligned& d) { return box_around({d.first_point, d.second_point, d.dimension_line_point}); },
            [](const DimensionLinear& d) { return box_around({d.first_point, d.second_point, d.dimension_line_point}); },
            [](const DimensionRadius& d) { return box_around({d.chord_point, d.center}); },
            [](const DimensionDiameter& d) { return box_around({d.definition_point, d.chord_point}); },
            [](const DimensionAngular2Ln& d) {
                return box_around({d.arc_point, d.first_line_start, d.first_line_end, d.second_line_start,
                                   d.second_line_end});
            },
            [](const DimensionAngular3Pt& d) {
                return box_around({d.arc_point, d.first_point, d.second_point, d.angle_vertex});
            },
            [](const DimensionOrdinate& d) { return box_around({d.feature_point, d.leader_end_point}); },
            [](const DimensionArc& d) {
                return box_around({d.definition_point, d.first_point, d.second_point, d.arc_center,
                                   d.first_leader_point, d.second_leader_point});
            },
            [](const DimensionLargeRadial& d) {
                return box_around({d.center, d.chord_point, d.jog_point, d.override_center});
            },
        },
        kind_);
}

void Dimension::translate(const Vector3& offset) {
    auto move = [&](std::initializer_list<Vector3*> points) {
        for (Vector3* p : points) *p = *p + offset;
    };
    DimensionBase& b = base_mut();
    move({&b.definition_point, &b.text_middle_point, &b.insertion_point});
    std::visit(Overload{
                   [&](DimensionAligned& d) { move({&d.first_point, &d.second_point, &d.dimension_line_point}); },
                   [&](DimensionLinear& d) { move({&d.first_point, &d.second_point, &d.dimension_line_point}); },
                   [&](DimensionRadius& d) { move({&d.chord_point, &d.center}); },
                   [&](DimensionDiameter& d) { move({&d.definition_point, &d.chord_point}); },
                   [&](DimensionAngular2Ln& d) {
                       move({&d.arc_point, &d.first_line_start, &d.first_line_end, &d.second_line_start,
                             &d.second_line_end});
                   },
                   [&](DimensionAngular3Pt& d) { move({&d.arc_point, &d.first_point, &d.second_point, &d.angle_vertex}); },
                   [&](DimensionOrdinate& d) { move({&d.origin, &d.feature_point, &d.leader_end_point}); },
                   [&](DimensionArc& d) {
                       move({&d.definition_point, &d.first_point, &d.second_point, &d.arc_center,
                             &d.first_leader_point, &d.second_leader_point});
                   },
                   [&](DimensionLargeRadial& d) {
                       move({&d.center, &d.chord_point, &d.jog_point, &d.override_center});
                   },
               },
               kind_);
}

}  // namespace dravix
