// A user coordinate system as a value: an origin and two unit, perpendicular
// axes in world coordinates. A point with frame coordinates (u, v) is the world
// point origin + u·x_axis + v·y_axis. Frames are only ever made through `make`,
// which refuses degenerate input, so every frame in the program is usable.
#pragma once

#include <optional>
#include <string>

#include "quorvane/doc/store/view_records.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine {

struct UcsFrame {
    geom::Vec3 origin{0.0, 0.0, 0.0};
    geom::Vec3 x_axis{1.0, 0.0, 0.0};
    geom::Vec3 y_axis{0.0, 1.0, 0.0};

    static constexpr UcsFrame world() { return UcsFrame{}; }

    // Normalises x and makes y perpendicular to it; none for non-finite input,
    // an axis shorter than 1e-9 or a Y direction parallel to X.
    static std::optional<UcsFrame> make(geom::Vec3 origin, geom::Vec3 x_dir, geom::Vec3 y_dir);

    // A frame relative to `base`: a moved origin, or an origin with a point on
    // the new X axis and, optionally, one in the new XY plane (without it the
    // Y axis lies in the base's XY plane, turned left of X).
    static std::optional<UcsFrame> from_points(const UcsFrame& base, geom::Vec3 origin,
                                               std::optional<geom::Vec3> on_x, std::optional<geom::Vec3> in_plane);

    doc::Ucs record(std::string name) const;

    // The world frame, within 1e-9.
    bool is_world() const;
    // Lies in the drawing plane and turns counter-clockwise, so typed points
    // may be read in it.
    bool is_plan() const;
    // The angle of the X axis in [0, 2π); 0 for a frame that is not plan or
    // whose angle is not finite.
    double rotation() const;

    // World point of the frame coordinates (u, v), in the drawing plane.
    geom::Vec2 to_world(geom::Vec2 uv) const;

    bool operator==(const UcsFrame&) const = default;
};

}  // namespace quorvane::engine
