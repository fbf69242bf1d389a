// Helixes: spirals about a vertical axis whose radius changes evenly with height.
//
// The record keeps the defining values only. Wherever a curve is needed the
// helix becomes a spline fitted through points along it, eight per turn, with a
// height for each control point. The record stores values as given; the helix
// command passes new helixes through `sanitized` first.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// Which quantity the helix holds fixed when it is edited. Only stored here.
enum class HelixConstrain { TurnHeight, Turns, Height };

constexpr auto record_enum(HelixConstrain) {
    return std::array{std::pair{HelixConstrain::TurnHeight, std::string_view{"turnHeight"}},
                      std::pair{HelixConstrain::Turns, std::string_view{"turns"}},
                      std::pair{HelixConstrain::Height, std::string_view{"height"}}};
}

// The plan spline of a helix and, per control point, the z that lifts it.
struct HelixSpline {
    geom::Spline spline;
    std::vector<double> heights;
};

struct Helix {
    geom::Vec3 center;  // centre of the base; the axis runs through it along +Z
    double base_radius = 0.0;
    double top_radius = 0.0;
    double height = 0.0;  // negative: the helix runs downwards
    double turns = 0.0;   // fractions allowed
    double start_angle = 0.0;  // of the start point on the base, seen from the axis
    bool ccw = true;           // seen from +Z, from base to top
    HelixConstrain constrain = HelixConstrain::Height;

    // Every value brought into a range the drawing can hold.
    Helix sanitized() const;
    // n + 1 points from the base to the top, evenly spaced in angle and height.
    std::vector<geom::Vec3> fit_points(std::size_t n) const;
    // The fitted plan spline with its heights; between 4 and 4000 segments
    // (8 when `turns` is not finite), whatever the record holds.
    HelixSpline spline3() const;
    geom::Spline spline() const { return spline3().spline; }

    bool operator==(const Helix&) const = default;

    static constexpr std::string_view record_name = "Helix";
    static constexpr auto fields() {
        return record::fields(record::field("center", &Helix::center),
                              record::field("baseRadius", &Helix::base_radius),
                              record::field("topRadius", &Helix::top_radius),
                              record::field("height", &Helix::height),
                              record::field("turns", &Helix::turns),
                              record::field("startAngle", &Helix::start_angle, record::dflt),
                              record::field("ccw", &Helix::ccw, record::dflt),
                              record::field("constrain", &Helix::constrain, record::dflt));
    }
};

}  // namespace quorvane::doc
