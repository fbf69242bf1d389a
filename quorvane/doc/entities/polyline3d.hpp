// 3D polylines: straight pieces between points in space.
#pragma once

#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Polyline3d {
    std::vector<geom::Vec3> points;
    bool closed = false;  // a piece runs from the last point back to the first

    bool operator==(const Polyline3d&) const = default;

    static constexpr std::string_view record_name = "Polyline3d";
    static constexpr auto fields() {
        return record::fields(record::field("points", &Polyline3d::points),
                              record::field("closed", &Polyline3d::closed));
    }
};

}  // namespace quorvane::doc
