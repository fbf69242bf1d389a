// Which entities a pick, a window, a polygon, a fence, a group name or a
// selection keyword selects. Every test walks an entity's pickable outline: its
// primitives tessellated with a chord tolerance, or its box (and drawing) for
// texts, block references, dimensions and the like. Spaces of 256 entities or
// more are narrowed through the spatial index first; smaller ones are scanned,
// with the same answers. Results are handles in draw order (picks: topmost first).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/prompt.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine {
class SpatialIndex;
}

namespace quorvane::engine::select {

using Polyline = std::vector<geom::Vec2>;
using Outline = std::vector<Polyline>;
// Layer names frozen in the current viewport (ASCII case ignored).
using Excluded = std::span<const std::string>;

// The most points a selection sub-mode keeps.
inline constexpr std::size_t MODE_POINT_CAP = 10000;

enum class ModeKind : std::uint8_t { Window, Crossing, Fence, WPolygon, CPolygon, Box, Group };

// One selection sub-mode in progress at an object-selection prompt.
struct SelectMode {
    std::vector<geom::Vec2> points;
    ModeKind kind = ModeKind::Window;

    static std::optional<SelectMode> from_keyword(std::string_view text);
    // Adds a finite point (below the cap); true when a two-corner mode has both corners.
    bool push(double x, double y);
    Prompt prompt() const;
    std::optional<std::vector<doc::Handle>> select_in(const doc::Drawing& d, const doc::Space& space,
                                                      Excluded excluded) const;
};

struct Candidate {
    const doc::Entity* entity = nullptr;
    std::optional<geom::Bounds2> box;  // from the index, when it gave one
};

// The entities that may meet `query`, in draw order (or reversed); none for a missing layout.
std::optional<std::vector<Candidate>> candidates(const doc::Drawing& d, const doc::Space& space,
                                                 const SpatialIndex* index, const geom::Bounds2& query,
                                                 bool unbounded, bool reverse);

double window_tol(const geom::Bounds2& box);
// Minimum not above maximum on both axes.
bool box_valid(const geom::Bounds2& b);
// Rays and construction lines, which have no box.
bool infinite_line(const doc::Entity& e);
bool segments_intersect(geom::Vec2 p0, geom::Vec2 p1, geom::Vec2 q0, geom::Vec2 q1);
bool point_in_polygon(geom::Vec2 p, std::span<const geom::Vec2> polygon);
bool on_frozen_layer(Excluded excluded, const doc::Entity& e);

bool in_window(const doc::Drawing& d, const doc::Entity& e, std::optional<geom::Bounds2> box,
               const geom::Bounds2& window, bool crossing, double tolerance);
std::vector<doc::Handle> select_window_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded,
                                          const geom::Bounds2& window, bool crossing);
std::vector<doc::Handle> select_polygon_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded,
                                           std::span<const geom::Vec2> points, bool crossing);
std::vector<doc::Handle> select_fence_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded,
                                         std::span<const geom::Vec2> points);
// The members of a group in this space, in draw order; none when no group has the name.
std::optional<std::vector<doc::Handle>> select_group_in(const doc::Drawing& d, const doc::Space& space,
                                                        Excluded excluded, std::string_view name);
// The entity drawn last that is visible and not excluded.
std::optional<doc::Handle> last_in(const doc::Drawing& d, const doc::EntityStore& store, Excluded excluded);
// True: keep the entity out of selection preview under the PREVIEWFILTER bits.
bool preview_filtered(const doc::Drawing& d, const doc::Entity& e, std::uint32_t filter);

// The pickable outline of an entity, curves tessellated with `tolerance`.
Outline hit_polylines(const doc::Drawing& d, const doc::Entity& e, double tolerance);
// How far a point lies from the outline; 0 inside a text, a solid fill or a 2D solid.
double entity_distance(const doc::Drawing& d, const doc::Entity& e, geom::Vec2 q, double tolerance);
// The topmost entity within `t` of the point, and every one of them.
std::optional<doc::Handle> pick_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded, geom::Vec2 q,
                                   double t);
std::vector<doc::Handle> pick_all_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded, geom::Vec2 q,
                                     double t);

}  // namespace quorvane::engine::select
