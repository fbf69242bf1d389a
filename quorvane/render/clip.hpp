// A clip region made from a boundary polygon: the polygon cleaned of points
// that cannot bound anything (not finite, repeated, or closing the ring
// again). A polygon that encloses nothing gives no region.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "quorvane/geom/vec.hpp"

namespace quorvane::render::clip {

class PolyClip {
public:
    // None when fewer than three distinct corners remain, the box is not both
    // wider and taller than 1e-12, or the enclosed area is 1e-18 or less.
    static std::optional<PolyClip> make(std::span<const geom::Vec2> boundary);

    const std::vector<geom::Vec2>& corners() const { return corners_; }

private:
    explicit PolyClip(std::vector<geom::Vec2> corners) : corners_(std::move(corners)) {}
    std::vector<geom::Vec2> corners_;
};

}  // namespace quorvane::render::clip
