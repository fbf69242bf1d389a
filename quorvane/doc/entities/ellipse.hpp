// Ellipse entities: full ellipses and elliptical arcs.
//
// `major` runs from the centre to one end of the major axis; the minor
// half-axis is it turned a quarter turn counter-clockwise and scaled by
// `ratio`. The curve runs from parameter `start` to `end` with growing
// parameter; a sweep of 1e-9 or less (modulo a full turn) is the full ellipse.
#pragma once

#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/curve.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Ellipse {
    geom::Vec3 center;
    geom::Vec3 major;    // a vector, relative to the centre
    double ratio = 1.0;  // minor length / major length
    double start = 0.0;  // parameters, radians
    double end = 0.0;

    // The plan curve of the kernel.
    geom::Ellipse curve() const { return {center.xy(), major.xy(), ratio, start, end}; }

    bool operator==(const Ellipse&) const = default;

    static constexpr std::string_view record_name = "Ellipse";
    static constexpr auto fields() {
        return record::fields(record::field("center", &Ellipse::center), record::field("major", &Ellipse::major),
                              record::field("ratio", &Ellipse::ratio), record::field("start", &Ellipse::start),
                              record::field("end", &Ellipse::end));
    }
};

}  // namespace quorvane::doc
