// Point entities: a marked position.
//
// The angle orients the point's display symbol; files carry it in degrees,
// the model in radians.
#pragma once

#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Point {
    geom::Vec3 p;
    double angle = 0.0;  // radians

    bool operator==(const Point&) const = default;

    static constexpr std::string_view record_name = "Point";
    static constexpr auto fields() {
        return record::fields(record::field("p", &Point::p), record::field("angle", &Point::angle, record::dflt));
    }
};

}  // namespace quorvane::doc
