// Turning deferred perpendicular and tangent snaps into segments once both ends
// are known. A command that got a deferred snap for its first point keeps it and,
// when the second input arrives (a point, or a second deferred snap), asks here
// for the actual segment: a line tangent to two circles, perpendicular to two
// lines, tangent to one circle and square to another, and so on.
#pragma once

#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane/engine/snap/snap_curve.hpp"

namespace quorvane::engine::snap {

// One end of a segment: a plain point or a deferred snap.
using SegmentEnd = std::variant<Vec2, DeferredSnap>;
using PointPair = std::pair<Vec2, Vec2>;

// The pair with the least distance of its first point to `first_hint` (plus its
// second point's to `second_hint`); degenerate and non-finite pairs never win, the
// first wins a tie.
std::optional<PointPair> pick_best(const std::vector<PointPair>& pairs, Vec2 first_hint,
                                   std::optional<Vec2> second_hint);

// The segment from the resolved first end to the resolved second end.
std::optional<PointPair> resolve_deferred(const SegmentEnd& a, const SegmentEnd& b);

// Candidate segments (point on a, point on b) between two deferred snaps; none
// when this order of the two is not a supported combination.
std::optional<std::vector<PointPair>> deferred_pairs(const DeferredSnap& a, const DeferredSnap& b);

// The point of a circle or arc whose tangent runs at `angle`, the one nearer
// `hint` when there are two; none for a line.
std::optional<Vec2> tangent_point_in_direction(const SnapCurve& curve, double angle, Vec2 hint);

}  // namespace quorvane::engine::snap
