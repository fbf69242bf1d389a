// Arc entities: circular arcs that run counter-clockwise from `start` to `end`.
//
// The sweep is end minus start brought into [0, 2*pi). Angles and radius are
// kept as read; the operations normalise what they use.
#pragma once

#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Arc {
    geom::Vec3 center;
    double radius = 0.0;
    double start = 0.0;  // radians, counter-clockwise from +X
    double end = 0.0;

    bool operator==(const Arc&) const = default;

    static constexpr std::string_view record_name = "Arc";
    static constexpr auto fields() {
        return record::fields(record::field("center", &Arc::center), record::field("radius", &Arc::radius),
                              record::field("start", &Arc::start), record::field("end", &Arc::end));
    }
};

}  // namespace quorvane::doc
