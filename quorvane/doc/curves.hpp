// Records of the simple curve entities.
#pragma once

#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// A straight segment from `a` to `b`.
struct Line {
    geom::Vec3 a;
    geom::Vec3 b;

    bool operator==(const Line&) const = default;

    static constexpr std::string_view record_name = "Line";
    static constexpr auto fields() {
        return record::fields(record::field("a", &Line::a), record::field("b", &Line::b));
    }
};

}  // namespace quorvane::doc
