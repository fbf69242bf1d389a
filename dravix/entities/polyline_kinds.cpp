#include "dravix/entities/polyline_kinds.hpp"

namespace dravix {
namespace {

// The box over the points `at` gives for each vertex; the zero box when there are none.
template <class Vertices, class At>
BoundingBox3D box_over(const Vertices& vertices, At at) {
    if (vertices.empty()) return {};
    BoundingBox3D b{at(vertices.front()), at(vertices.front())};
    for (const auto& v : vertices) b.include(at(v));
    return b;
}

}  // namespace

SmoothSurfaceType smooth_surface_type_from(std::int32_t file_value) {
    switch (file_value) {
    case 5: return SmoothSurfaceType::QuadraticBSpline;
    case 6: return SmoothSurfaceType::CubicBSpline;
    case 8: return SmoothSurfaceType::Bezier;
    default: return SmoothSurfaceType::None;
    }
}

BoundingBox3D LwPolyline::bounding_box() const {
    if (vertices.empty()) return {};
    const auto at = [&](const LwVertex& v) { return Vector3{v.location.x, v.location.y, elevation}; };
    return BoundingBox3D::ocs_to_wcs(box_over(vertices, at), normal);
}

void LwPolyline::translate(const Vector3& d) { translate_lwpolyline(*this, d); }

void translate_lwpolyline(LwPolyline& p, const Vector3& d) {
    const Vector3 o = object_components(p.normal, d);
    for (LwVertex& v : p.vertices) v.location = {v.location.x + o.x, v.location.y + o.y};
    p.elevation += o.z;
}

BoundingBox3D Polyline2D::bounding_box() const {
    if (vertices.empty()) return {};
    return BoundingBox3D::ocs_to_wcs(box_over(vertices, [](const Vertex2D& v) { return v.location; }), normal);
}

void Polyline2D::translate(const Vector3& d) {
    const Vector3 o = object_components(normal, d);
    for (Vertex2D& v : vertices) v.location = v.location + o;
}

std::uint32_t Polyline3DFlags::to_bits() const {
    return (closed ? 1u : 0u) | (spline_fit ? 4u : 0u) | (is_3d ? 8u : 0u) | (polygon_mesh ? 16u : 0u) |
           (closed_n ? 32u : 0u) | (polyface_mesh ? 64u : 0u) | (continuous_linetype ? 128u : 0u);
}

Polyline3D Polyline3D::make() {
    Polyline3D p;
    p.flags.is_3d = true;
    return p;
}

BoundingBox3D Polyline3D::bounding_box() const {
    return box_over(vertices, [](const Vertex3DPolyline& v) { return v.location; });
}

void Polyline3D::translate(const Vector3& d) {
    for (Vertex3DPolyline& v : vertices) v.location = v.location + d;
}

BoundingBox3D Polyline::bounding_box() const {
    return box_over(vertices, [](const Vertex3D& v) { return v.location; });
}

void Polyline::translate(const Vector3& d) {
    for (Vertex3D& v : vertices) v.location = v.location + d;
}

}  // namespace dravix
