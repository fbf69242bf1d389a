#include "quorvane/geom/mat.hpp"

#include <cmath>

namespace quorvane::geom {

Mat3 Mat3::rotate_about(Vec2 center, double angle) {
    double c = std::cos(angle);
    double s = std::sin(angle);
    double cx = center.x;
    double cy = center.y;
    return {{c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy}};
}

Mat3 Mat3::mirror(Vec2 a, Vec2 b) {
    Vec2 d = (b - a).normalized();
    if (d.x == 0.0 && d.y == 0.0) return identity();
    double C = d.x * d.x - d.y * d.y;
    double S = 2.0 * d.x * d.y;
    return {{C, S, S, -C, a.x - (C * a.x + S * a.y), a.y - (S * a.x - C * a.y)}};
}

std::optional<Mat3> Mat3::inverse() const {
    double d = det();
    if (!std::isfinite(d) || std::fabs(d) < 1e-300) return std::nullopt;
    double k = 1.0 / d;
    Mat3 r;
    auto& i = r.m;
    i[0] = m[3] * k;
    i[1] = -m[1] * k;
    i[2] = -m[2] * k;
    i[3] = m[0] * k;
    i[4] = -(m[4] * i[0] + m[5] * i[2]);
    i[5] = -(m[4] * i[1] + m[5] * i[3]);
    return r;
}

std::optional<double> Mat3::similarity_scale() const {
    double s1 = std::hypot(m[0], m[1]);
    double s2 = std::hypot(m[2], m[3]);
    double big = std::isnan(s2) ? s1 : std::fmax(s1, s2);
    bool equal_axes = std::fabs(s1 - s2) <= 1e-9 * big;
    bool square = std::fabs(m[0] * m[2] + m[1] * m[3]) <= 1e-9 * big * big;
    if (equal_axes && square && s1 > 0.0) return s1;
    return std::nullopt;
}

Mat4 Mat4::ocs(Vec3 normal) {
    Vec3 n = normal.normalized();
    if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0) return identity();
    if (std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12 && n.z > 0.0) return identity();
    // Near the poles the world Y axis gives a stable X axis; elsewhere world Z does.
    constexpr double POLE = 1.0 / 64.0;
    Vec3 ax = (std::fabs(n.x) < POLE && std::fabs(n.y) < POLE) ? Vec3{n.z, 0.0, -n.x}
                                                                 : Vec3{-n.y, n.x, 0.0};
    ax = ax.normalized();
    Vec3 ay = n.cross(ax).normalized();
    Mat4 r;
    r.m = {ax.x, ay.x, n.x, 0.0,  //
           ax.y, ay.y, n.y, 0.0,  //
           ax.z, ay.z, n.z, 0.0,  //
           0.0,  0.0,  0.0, 1.0};
    return r;
}

Vec3 Mat4::apply(Vec3 p) const {
    double w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    if (std::fabs(w) < 1e-300) w = 1.0;
    return {(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]) / w,
            (m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7]) / w,
            (m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]) / w};
}

}  // namespace quorvane::geom
