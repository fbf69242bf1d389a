// Circle entities.
//
// Nothing normalises the radius: a zero or negative radius is kept as read,
// and the operations that need a size take its magnitude.
#pragma once

#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Circle {
    geom::Vec3 center;
    double radius = 0.0;

    bool operator==(const Circle&) const = default;

    static constexpr std::string_view record_name = "Circle";
    static constexpr auto fields() {
        return record::fields(record::field("center", &Circle::center), record::field("radius", &Circle::radius));
    }
};

}  // namespace quorvane::doc
