#include "quorvane/doc/entities/polyface_mesh.hpp"

#include <cstdint>

#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

namespace {

// The place in the vertex list of a non-zero index; the most negative index has
// magnitude 2^31, so the magnitude is taken in unsigned arithmetic.
std::uint32_t place_of(std::int32_t index) {
    const auto u = static_cast<std::uint32_t>(index);
    const std::uint32_t magnitude = index < 0 ? 0u - u : u;
    return magnitude - 1u;
}

}  // namespace

std::optional<Face3d> PolyfaceMesh::face3d(const MeshFace& face) const {
    if (face[0] == 0 || face[1] == 0 || face[2] == 0) return std::nullopt;
    const bool triangle = face[3] == 0;
    const std::size_t used = triangle ? 3 : 4;
    Face3d out;
    for (std::size_t k = 0; k < used; ++k) {
        const std::uint32_t place = place_of(face[k]);
        if (place >= vertices.size()) return std::nullopt;
        out.corners[k] = vertices[place];
        if (face[k] < 0) out.hidden_edges |= static_cast<std::uint8_t>(1u << k);
    }
    if (triangle) {
        out.corners[3] = out.corners[2];
        // The edge from the repeated corner back to the first goes with the third edge.
        if (face[2] < 0) out.hidden_edges |= 8u;
    }
    return out;
}

std::vector<Face3d> PolyfaceMesh::faces3d() const {
    std::vector<Face3d> out;
    for (const MeshFace& face : faces)
        if (auto f = face3d(face)) out.push_back(*f);
    return out;
}

}  // namespace quorvane::doc

namespace quorvane::doc {

void transform(PolyfaceMesh& k, const Xform& x) {
    for (geom::Vec3& p : k.vertices) p = x.point(p);
}

void scale_heights(PolyfaceMesh& k, const ZScale& z) {
    for (geom::Vec3& p : k.vertices) z.apply(p);
}

void grips(const PolyfaceMesh& k, std::vector<geom::Vec2>& out) {
    for (const geom::Vec3& p : k.vertices) out.push_back(p.xy());
}

void prims(const PolyfaceMesh& k, std::vector<Prim>& out) {
    for (const Face3d& face : k.faces3d()) prims(face, out);
}

}  // namespace quorvane::doc
