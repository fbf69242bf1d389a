// Rays and construction lines: one record for both kinds.
//
// The entity kind tells them apart: a ray starts at `base` and runs along
// `dir`; a construction line passes through `base` both ways. The length of
// `dir` carries no meaning for the line itself.
#pragma once

#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct RayLine {
    geom::Vec3 base;
    geom::Vec3 dir;

    bool operator==(const RayLine&) const = default;

    static constexpr std::string_view record_name = "RayLine";
    static constexpr auto fields() {
        return record::fields(record::field("base", &RayLine::base), record::field("dir", &RayLine::dir));
    }
};

}  // namespace quorvane::doc
