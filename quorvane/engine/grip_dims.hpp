// The small dimensions shown beside a grip while it is dragged with dynamic
// input on (lengths to the neighbouring points, an angle, a radius), and the
// grip's new position from values typed into them.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane/doc/store/handle.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine {
class Session;
}

namespace quorvane::engine::grip_dims {

enum class Kind : std::uint8_t { Length, LengthChange, Angle, AngleChange, Radius };

struct GripDim {
    geom::Vec2 point;  // the anchor, or a circle's centre
    double value = 0.0;
    Kind kind = Kind::Length;
    bool operator==(const GripDim&) const = default;
};

// The points a typed value allows.
struct Circle {
    geom::Vec2 centre;
    double radius = 0.0;
};
struct Ray {
    geom::Vec2 origin;
    geom::Vec2 direction;  // unit length
};
struct Locus {
    std::variant<Circle, Ray> shape;
    std::vector<geom::Vec2> crossings(const Locus& other) const;
};

// The dimensions of grip `grip` of the entity `handle` of the active document,
// as DYNMODE, DYNDIVIS and DYNDIGRIP choose them.
std::vector<GripDim> grip_dims(const Session& s, doc::Handle handle, std::size_t grip);
// The grip's new point from typed (dimension index, value) pairs and the cursor.
geom::Vec2 resolve(const std::vector<GripDim>& dims, const std::vector<std::pair<std::size_t, double>>& typed,
                   geom::Vec2 cursor);

}  // namespace quorvane::engine::grip_dims
