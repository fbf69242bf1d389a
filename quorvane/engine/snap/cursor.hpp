// The snapped cursor: where the pointer really is once the drafting aids have
// acted on it, asked on every pointer move while a command waits for a point.
// Object snap first, then object snap tracking, the grid or isometric snap,
// tracking and polar paths, polar distance snap and ortho, in that order.
#pragma once

#include <optional>

#include "quorvane/engine/snap/snap_hit.hpp"
#include "quorvane/engine/snap/tracking.hpp"

namespace quorvane::engine::snap {

struct SnapQuery {
    std::optional<geom::Vec2> base_point;
    double aperture = 0.0;    // drawing units
    double six_pixels = 0.0;  // drawing units
    double clock = 0.0;       // seconds
    bool snap_flag = false;
    bool no_ortho = false;
    bool shift_held = false;
};

struct SnappedCursor {
    std::optional<SnapHit> snap_hit;
    std::optional<tracking::Track> track_result;
    geom::Vec2 snapped_point;
    bool acquiring = false;
};

// The point constrained to the axis through `base` at `angle`, or the one across it.
geom::Vec2 ortho_at(geom::Vec2 base, geom::Vec2 p, double angle);

// The origin and rotation of the snap grid of a space: SNAPBASE and SNAPANG of
// the header for model space; the same for layouts until they keep their own.
struct GridFrame {
    geom::Vec2 origin;
    double angle = 0.0;
};
GridFrame grid_frame_in(const doc::Drawing& d, const doc::Space& space);

// Lets snaps find hatch geometry (OSNAPHATCH).
inline constexpr std::uint32_t HATCH_FLAG = 0x10000;

// The drawing's SNAPUNIT when both spacings are finite and above 0, else 0.5 by 0.5.
geom::Vec2 snap_spacing_of(const doc::Drawing& d);
// The cursor rounded to the rectangular snap grid of the space (halves away from zero).
geom::Vec2 grid_snap(const doc::Drawing& d, const doc::Space& space, geom::Vec2 cursor);

// A query of the spatial index of a space, or an empty function for a small space.
IndexQuery index_query(const doc::Drawing& d, const doc::Space& space);

}  // namespace quorvane::engine::snap
