// The kinds whose record is one fixed run of groups: lines, points, circles,
// arcs, ellipses, rays, construction lines, solids, traces and 3D faces.
#include <algorithm>
#include <cmath>

#include "quorvane/io/dxf_write/entity.hpp"

namespace quorvane::io::dxf_write::entity {

namespace {

using K = doc::EntityKind;

// The line's extrusion as a unit vector, or none when it is the default
// direction or cannot be one. Scaling by the largest component first keeps
// the length from overflowing or vanishing.
std::optional<geom::Vec3> line_extrusion(const geom::Vec3& e) {
    if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z)) return std::nullopt;
    const double m = std::max({std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)});
    if (m == 0.0) return std::nullopt;
    geom::Vec3 v{e.x / m, e.y / m, e.z / m};
    const double len = std::hypot(std::hypot(v.x, v.y), v.z);
    v = geom::Vec3{v.x / len, v.y / len, v.z / len};
    if (v.x == 0.0 && v.y == 0.0 && v.z == 1.0) return std::nullopt;
    return v;
}

void corners(TagWriter& w, const std::array<geom::Vec3, 4>& c) {
    for (std::size_t k = 0; k < 4; ++k) w.p(10 + static_cast<std::int32_t>(k), c[k]);
}

}  // namespace

void write_line(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::LineKind>(e.kind);
    head(w, e, "LINE", "AcDbLine", owner, paper);
    thickness(w, e.common);
    w.p(10, x.a);
    w.p(11, x.b);
    if (auto n = line_extrusion(e.common.extrusion)) w.p(210, *n);
}

void write_point(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::PointKind>(e.kind);
    head(w, e, "POINT", "AcDbPoint", owner, paper);
    w.p(10, x.p);
    thickness(w, e.common);
    if (x.angle != 0.0) w.r(50, degrees(x.angle));
}

void write_circle(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::CircleKind>(e.kind);
    head(w, e, "CIRCLE", "AcDbCircle", owner, paper);
    thickness(w, e.common);
    w.p(10, x.center);
    w.r(40, x.radius);
}

void write_arc(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::ArcKind>(e.kind);
    head(w, e, "ARC", "AcDbCircle", owner, paper);
    thickness(w, e.common);
    w.p(10, x.center);
    w.r(40, x.radius);
    w.s(100, "AcDbArc");
    w.r(50, degrees(x.start));
    w.r(51, degrees(x.end));
}

void write_ellipse(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::EllipseKind>(e.kind);
    head(w, e, "ELLIPSE", "AcDbEllipse", owner, paper);
    w.p(10, x.center);
    w.p(11, x.major);
    w.r(40, x.ratio);
    // Ellipse parameters stay in radians in the file.
    w.r(41, x.start);
    w.r(42, x.end);
}

void write_ray_line(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const bool ray = e.kind.index() == K::RayKind;
    const doc::RayLine& x = ray ? doc::kind_at<K::RayKind>(e.kind) : doc::kind_at<K::XLineKind>(e.kind);
    head(w, e, ray ? "RAY" : "XLINE", ray ? "AcDbRay" : "AcDbXline", owner, paper);
    w.p(10, x.base);
    w.p(11, x.dir);
}

void write_solid(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const bool solid = e.kind.index() == K::SolidKind;
    const doc::Solid& x = solid ? doc::kind_at<K::SolidKind>(e.kind) : doc::kind_at<K::TraceKind>(e.kind);
    head(w, e, solid ? "SOLID" : "TRACE", "AcDbTrace", owner, paper);
    corners(w, x.corners);
    thickness(w, e.common);
}

void write_face3d(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::Face3dKind>(e.kind);
    head(w, e, "3DFACE", "AcDbFace", owner, paper);
    corners(w, x.corners);
    w.i(70, x.hidden_edges);
}

}  // namespace quorvane::io::dxf_write::entity
