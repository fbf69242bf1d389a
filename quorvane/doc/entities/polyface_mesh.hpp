// Polyface meshes: faces that share a list of vertices.
//
// A face is four vertex indices counted from 1; a negative index hides the
// edge that starts at that corner and 0 means no corner. The record keeps every
// face as read, valid or not: what a face means is decided by `face3d`, and
// every user of the mesh goes through it, so an invalid face is simply left out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/face3d.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

using MeshFace = std::array<std::int32_t, 4>;

struct PolyfaceMesh {
    std::vector<geom::Vec3> vertices;
    std::vector<MeshFace> faces;

    // The 3D face of `face` (which need not be one of this mesh's faces); none
    // when one of the first three indices is 0 or an index points past the
    // vertices. A fourth index of 0 makes a triangle.
    std::optional<Face3d> face3d(const MeshFace& face) const;
    // The faces that make a 3D face, in face order.
    std::vector<Face3d> faces3d() const;

    bool operator==(const PolyfaceMesh&) const = default;

    static constexpr std::string_view record_name = "PolyfaceMesh";
    static constexpr auto fields() {
        return record::fields(record::field("vertices", &PolyfaceMesh::vertices),
                              record::field("faces", &PolyfaceMesh::faces));
    }
};

}  // namespace quorvane::doc
