// 2D solids and traces: filled outlines of four corners.
//
// One record serves both kinds; the entity kind, not the record, tells them
// apart. The corners are stored as the DXF format has them: the outline runs
// first, second, fourth, third, so the last two are crosswise. A three-cornered
// solid repeats its third corner as the fourth.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Solid {
    std::array<geom::Vec3, 4> corners{};  // stored order, not outline order

    // The plan outline in drawing order: corners 1, 2, 4, 3.
    std::vector<geom::Vec2> outline() const {
        return {corners[0].xy(), corners[1].xy(), corners[3].xy(), corners[2].xy()};
    }

    bool operator==(const Solid&) const = default;

    static constexpr std::string_view record_name = "Solid";
    static constexpr auto fields() { return record::fields(record::field("corners", &Solid::corners)); }
};

}  // namespace quorvane::doc
