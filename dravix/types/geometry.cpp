#include "dravix/types/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dravix {

Vector3 Vector3::normalized_or_self() const {
    double l2 = length_squared();
    if (!(l2 > 0)) return *this;
    double l = std::sqrt(l2);
    return {x / l, y / l, z / l};
}

bool Vector3::is_finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

Vector3 Matrix3::apply(const Vector3& v) const {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Matrix3 Matrix3::arbitrary_axis(const Vector3& normal) {
    constexpr double LIMIT = 1.0 / 64.0;
    Vector3 n = normal.normalized_or_self();
    Vector3 reference = (std::fabs(n.x) < LIMIT && std::fabs(n.y) < LIMIT) ? Vector3{0, 1, 0} : Vector3{0, 0, 1};
    Vector3 ax = reference.cross(n).normalized_or_self();
    Vector3 ay = n.cross(ax).normalized_or_self();
    return Matrix3{{ax.x, ay.x, n.x, ax.y, ay.y, n.y, ax.z, ay.z, n.z}};
}

Matrix4 Matrix4::operator*(const Matrix4& b) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = s;
        }
    return r;
}

Matrix4 Matrix4::translation(const Vector3& t) {
    Matrix4 r;
    r.m[3] = t.x, r.m[7] = t.y, r.m[11] = t.z;
    return r;
}

Vector3 Transform::apply_point(const Vector3& p) const {
    const auto& m = matrix.m;
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

Vector3 Transform::apply_vector(const Vector3& v) const {
    const auto& m = matrix.m;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

namespace {

double largest_magnitude(std::initializer_list<double> xs) {
    double k = 0;
    for (double x : xs) k = std::max(k, std::fabs(x));
    return k;
}

}  // namespace

Transform Transform::from_mirror_plane(const Vector3& p, const Vector3& n) {
    if (!p.is_finite() || !n.is_finite()) return {};
    double k = largest_magnitude({n.x, n.y, n.z});
    if (k == 0) return {};
    Vector3 u = (Vector3{n.x / k, n.y / k, n.z / k}).normalized_or_self();
    double mp = largest_magnitude({p.x, p.y, p.z});
    double d = mp > 0 ? (Vector3{p.x / mp, p.y / mp, p.z / mp}).dot(u) * mp : 0.0;
    Vector3 t = u * (2 * d);
    if (!t.is_finite()) return {};
    Transform r;
    auto& m = r.matrix.m;
    const double uu[3] = {u.x, u.y, u.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i * 4 + j] = (i == j ? 1.0 : 0.0) - 2 * uu[i] * uu[j];
    m[3] = t.x, m[7] = t.y, m[11] = t.z;
    return r;
}

Transform Transform::from_mirror_line(const Vector3& a, const Vector3& b) {
    if (!a.is_finite() || !b.is_finite()) return {};
    double cx = b.x - a.x, cy = b.y - a.y;
    if (!std::isfinite(cx) || !std::isfinite(cy)) {
        double s = largest_magnitude({a.x, a.y, b.x, b.y});
        cx = b.x / s - a.x / s;
        cy = b.y / s - a.y / s;
    }
    return from_mirror_plane({a.x, a.y, 0}, {-cy, cx, 0});
}

Transform Transform::from_rotation_with_origin(const Vector3& axis, const Vector3& origin, double angle) {
    if (!axis.is_finite() || !origin.is_finite() || !std::isfinite(angle)) return {};
    if (axis.length_squared() <= 2.220446049250313e-16) return {};
    Vector3 a = axis.normalized_or_self();
    double s = std::sin(angle), c = std::cos(angle), mc = 1 - c;
    double x = a.x, y = a.y, z = a.z;
    Matrix4 r;
    r.m = {x * x * mc + c,     x * y * mc - z * s, x * z * mc + y * s, 0,
           x * y * mc + z * s, y * y * mc + c,     y * z * mc - x * s, 0,
           x * z * mc - y * s, y * z * mc + x * s, z * z * mc + c,     0,
           0,                  0,                  0,                  1};
    Matrix4 moved = r * Matrix4::translation(origin * -1.0);
    return Transform{Matrix4::translation(origin) * moved};
}

Vector3 object_components(const Vector3& normal, const Vector3& world) {
    const Matrix3 m = Matrix3::arbitrary_axis(normal);
    return {world.x * m.m[0] + world.y * m.m[3] + world.z * m.m[6],
            world.x * m.m[1] + world.y * m.m[4] + world.z * m.m[7],
            world.x * m.m[2] + world.y * m.m[5] + world.z * m.m[8]};
}

void BoundingBox3D::include(const Vector3& p) {
    min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
    max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
}

BoundingBox3D BoundingBox3D::ocs_to_wcs(const BoundingBox3D& box, const Vector3& normal) {
    if (normal == Vector3{0, 0, 1}) return box;
    Matrix3 m = Matrix3::arbitrary_axis(normal);
    constexpr double INF = std::numeric_limits<double>::infinity();
    BoundingBox3D out{{INF, INF, INF}, {-INF, -INF, -INF}};
    auto widen = [](double v, double& lo, double& hi) {
        if (std::isnan(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 c{(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                  (corner & 4) ? box.max.z : box.min.z};
        Vector3 w = m.apply(c);
        widen(w.x, out.min.x, out.max.x);
        widen(w.y, out.min.y, out.max.y);
        widen(w.z, out.min.z, out.max.z);
    }
    return out;
}

}  // namespace dravix
