// Line entities: a straight segment between two points.
//
// Only x and y take part in the plan geometry; z is carried with each point.
#pragma once

#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Line {
    geom::Vec3 a;  // start
    geom::Vec3 b;  // end

    bool operator==(const Line&) const = default;

    static constexpr std::string_view record_name = "Line";
    static constexpr auto fields() {
        return record::fields(record::field("a", &Line::a), record::field("b", &Line::b));
    }
};

}  // namespace quorvane::doc
