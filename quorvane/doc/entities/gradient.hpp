// The colour gradient of a gradient-filled hatch.
//
// `name` picks the gradient's shape ("LINEAR", "SPHERICAL", ...). Names are
// kept as given, known or not, because only the renderer interprets them.
#pragma once

#include <string>
#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/color/color.hpp"

namespace quorvane::doc {

struct Gradient {
    std::string name;
    color::Color color1 = color::Color::by_layer();
    color::Color color2 = color::Color::by_layer();
    double angle = 0.0;  // radians
    bool centered = false;

    bool operator==(const Gradient&) const = default;

    static constexpr std::string_view record_name = "Gradient";
    static constexpr auto fields() {
        return record::fields(record::field("name", &Gradient::name),
                              record::field("color1", &Gradient::color1),
                              record::field("color2", &Gradient::color2),
                              record::field("angle", &Gradient::angle, record::dflt),
                              record::field("centered", &Gradient::centered, record::dflt));
    }
};

}  // namespace quorvane::doc
