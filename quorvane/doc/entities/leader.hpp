// Classic leader entities: a line from an arrow tip through further points,
// drawn with the arrowhead of a dimension style.
//
// The style is referenced by name only; a name that no dimension style of the
// drawing carries is kept unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Leader {
    // The first is the arrow tip; the line runs through the others in order.
    std::vector<geom::Vec3> vertices;
    // An arrowhead at the first vertex.
    bool arrow = true;
    // A smooth curve through the vertices instead of straight pieces.
    bool spline = false;
    // The dimension style whose arrowhead the leader takes.
    std::string style{standard()};

    bool operator==(const Leader&) const = default;

    static constexpr std::string_view record_name = "Leader";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("vertices", &Leader::vertices),
                              record::field("arrow", &Leader::arrow, dflt),
                              record::field("spline", &Leader::spline, dflt),
                              record::field("style", &Leader::style, dflt));
    }
};

}  // namespace quorvane::doc
