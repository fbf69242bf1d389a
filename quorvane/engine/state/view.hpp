// What is on screen for one space: the point at the middle of the drawing area,
// the drawing units shown over its height, and the picture's twist.
#pragma once

#include <cmath>

#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine {

struct View {
    geom::Vec2 centre{6.0, 4.5};
    double height = 10.0;
    double twist = 0.0;  // radians: a world direction d is drawn along R(twist)·d

    // Finite numbers and a height above 1e-12; anything else is never stored.
    bool valid() const {
        return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(twist) && std::isfinite(height) &&
               height > 1e-12;
    }
    bool operator==(const View&) const = default;

    // The world box as seen under a twist: the world centre of its bounding
    // box in the twisted frame, and that box's width and height.
    struct TwistedBox {
        geom::Vec2 centre;
        double width = 0.0;
        double height = 0.0;
    };
    static TwistedBox twisted_box(const geom::Bounds2& box, double twist);
};

}  // namespace quorvane::engine
