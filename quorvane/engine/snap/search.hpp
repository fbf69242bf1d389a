// The object snap search: the best snap point of the running modes within the
// aperture around the cursor. It gathers the entities near the cursor (their own
// points, block contents and dimension blocks), adds intersections, perpendicular
// and tangent points from the previous point and nearest points, ranks them, and
// on a layout sheet searches again in model space through every viewport the
// cursor is over. Without a previous point it may answer a deferred perpendicular
// or tangent, which the command resolves once the segment's other end is known.
//
// Entities are visited in draw order. A space of 256 entities or more may be
// narrowed first by a spatial index query (`IndexQuery`); below that, and when
// no query is given, the whole store is scanned.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/snap/sink.hpp"
#include "quorvane/engine/snap/snap_hit.hpp"

namespace quorvane::engine::snap {

// Spaces with fewer entities than this are scanned rather than queried.
inline constexpr std::uint64_t INDEX_THRESHOLD = 256;
// Most entities one search offers.
inline constexpr std::size_t MAX_OFFERED = 2000;
// Only this many primitives take part in intersections.
inline constexpr std::size_t MAX_INTERSECTED = 200;
// Endpoints and intersections rank this fraction of the aperture closer.
inline constexpr double PREFERRED_BONUS = 0.15;

// The draw-order numbers of a space's entities whose boxes meet `box`, with the
// unbounded ones (rays, construction lines), ascending without repeats. The
// spatial index of a space answers it.
using IndexQuery = std::function<std::vector<std::uint32_t>(const geom::Bounds2& box)>;

struct Gathered {
    std::vector<Candidate> candidates;
    std::vector<doc::Prim> prims;
};

struct Searched {
    std::optional<SnapHit> hit;
    std::vector<doc::Prim> prims;
};

// Where and how one space is searched.
struct SearchArgs {
    std::uint32_t modes = 0;
    std::optional<Vec2> from;  // the previous point of the running command
    Vec2 cursor;
    double r = 0.0;            // the aperture radius, positive and finite
    bool allow_deferred = false;
    std::span<const std::string> excluded;  // layer names left out
    std::optional<geom::Bounds2> clip;      // a box the result must lie in
};

// The score that ranks a candidate: its distance, less a bonus for endpoints and
// intersections. Lower is better.
double snap_score(std::uint32_t mode, Vec2 point, Vec2 cursor, double r);

// The candidates and primitives of the entities near the cursor; none when the
// space's entities cannot be enumerated (a layout that does not exist).
std::optional<Gathered> gather_in(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index,
                                  std::uint32_t modes, std::span<const std::string> excluded, Vec2 cursor, double r);

// One space searched; none when it cannot be enumerated.
std::optional<Searched> osnap_in_with_prims(const doc::Drawing& drawing, const doc::Space& space,
                                            const IndexQuery* index, const SearchArgs& args);

struct Neighborhood {
    std::optional<SnapHit> hit;
    // The primitives gathered in the space itself, for tracking; absent when the
    // gathering could not run.
    std::optional<std::vector<doc::Prim>> prims;
};

// The space searched, then model space through the layout viewports under the
// cursor; `model_index` narrows model space for those.
Neighborhood osnap_with_neighborhood(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index,
                                     std::uint32_t modes, std::optional<Vec2> from, Vec2 cursor, double r,
                                     bool allow_deferred, const IndexQuery* model_index = nullptr);

// A one-time search, scanning without an index.
std::optional<SnapHit> osnap(const doc::Drawing& drawing, const doc::Space& space, std::uint32_t modes,
                             std::optional<Vec2> from, bool allow_deferred, Vec2 cursor, double r);

// The pieces a primitive is intersected and projected as: a circle is one arc with
// equal start and end angles (read as the full circle), an infinite line a long
// line both ways, ellipses and splines chains of chords.
std::vector<geom::Segment> prim_segments(const doc::Prim& prim);

// The point of a segment nearest q: the projection clamped to a line (its start
// when shorter than 1e-9), `Arc::closest` on an arc.
Vec2 nearest_on_segment(const geom::Segment& seg, Vec2 q);

// Whether a segment may reach the probe box; yes without one, or when its own box
// cannot be computed.
bool segment_may_intersect_probe(const geom::Segment& seg, const std::optional<geom::Bounds2>& probe);

}  // namespace quorvane::engine::snap
