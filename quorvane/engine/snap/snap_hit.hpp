// One object snap result: the point, the single mode bit that found it and its
// label, and where it came from when it is not a plain point of the space the
// cursor is in (a deferred perpendicular or tangent, or a model-space point seen
// through a layout viewport).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quorvane/doc/store/handle.hpp"
#include "quorvane/engine/snap/snap_curve.hpp"

namespace quorvane::engine::snap {

// A point snapped in model space through a layout viewport; commands that measure
// in model units read `model` back.
struct ViewportPoint {
    Vec2 model;
    doc::Handle viewport;
    double scale = 1.0;  // sheet units per model unit
    bool operator==(const ViewportPoint&) const = default;
};

struct SnapHit {
    Vec2 point;
    std::uint32_t mode = 0;
    std::string_view label;  // static text
    std::optional<DeferredSnap> deferred;
    std::optional<ViewportPoint> viewport;
    bool operator==(const SnapHit&) const = default;
};

}  // namespace quorvane::engine::snap
