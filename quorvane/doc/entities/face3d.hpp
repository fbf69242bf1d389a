// 3D faces: three- or four-cornered faces in space whose edges can be hidden.
//
// Corners are in outline order; a triangle repeats its third corner as the
// fourth. Edge k runs from corner k to corner k + 1 (the last back to the
// first) and bit k of `hidden_edges` hides it; higher bits are kept as read.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Face3d {
    std::array<geom::Vec3, 4> corners{};
    std::uint8_t hidden_edges = 0;

    // The edges that are drawn, in edge order: an edge is left out when its bit
    // is set or when its two corners coincide exactly (so a triangle's repeated
    // corner gives no zero-length edge).
    std::vector<std::pair<geom::Vec3, geom::Vec3>> visible_edges() const;

    bool operator==(const Face3d&) const = default;

    static constexpr std::string_view record_name = "Face3d";
    static constexpr auto fields() {
        return record::fields(record::field("corners", &Face3d::corners),
                              record::field("hidden_edges", &Face3d::hidden_edges, record::dflt));
    }
};

}  // namespace quorvane::doc
