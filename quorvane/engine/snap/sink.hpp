// Collecting the object snap points that entities offer: ends, middles, centres,
// quadrants, nodes, insertion points and geometric centres, appended in a fixed
// order (the search breaks ties by that order), together with the primitives the
// search then intersects and projects onto. Block references are entered through
// their definitions with the composed placement, dimensions through their blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/engine/snap/osmode.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/mat.hpp"

namespace quorvane::engine::snap {

using geom::Vec2;

struct Candidate {
    std::uint32_t mode = 0;
    Vec2 point;
    bool operator==(const Candidate&) const = default;
};

// Block contents are followed to this depth (0 to 15).
inline constexpr int MAX_BLOCK_DEPTH = 15;
// Block cells and block entities one search may expand, together.
inline constexpr std::uint32_t BLOCK_BUDGET = 20000;
// Columns and rows read of an array block reference.
inline constexpr std::uint32_t MAX_ARRAY_COUNT = 10000;

// The collector of one search: it borrows the two lists it appends to.
struct Sink {
    std::vector<Candidate>& candidates;
    std::vector<doc::Prim>& prims;
    double pad = 0.0;      // the aperture radius
    geom::Bounds2 query;   // the aperture square around the cursor
    std::uint32_t modes = 0;

    // Offers one entity: of the searched space without a transform, or of a block's
    // content under its placement.
    void object(const doc::EntityKind& kind, const std::optional<geom::Mat3>& transform);
    // Offers one primitive in drawing coordinates, of an entity of kind `kind`.
    void primitive(doc::EntityKind::Alt kind, const doc::Prim& prim);
    // The insertion points of an entity of the searched space (never of block contents).
    void insertion(const doc::EntityKind& kind);
    // The content of a dimension (its block, or its drawn lines) and its definition points.
    void dimension(const doc::Drawing& drawing, const doc::Dimension& dim, std::uint32_t& budget,
                   std::span<const std::string> excluded);
    // The drawn lines of a dimension without a block: their ends and middles, and
    // their pieces near the aperture as primitives.
    void dimension_lines(std::span<const std::vector<Vec2>> lines);

private:
    void add(std::uint32_t mode, Vec2 p) { candidates.push_back({mode, p}); }
    bool on(std::uint32_t mode) const { return (modes & mode) != 0; }
    void segment(const geom::Segment& s);
    void ellipse(const geom::Ellipse& e);
    void spline(const geom::Spline& s);
    void geometric_center(const doc::EntityKind& kind, const std::optional<geom::Mat3>& transform);
};

// Whether a primitive may reach the query square grown by `pad`; infinite lines always may.
bool prim_near(const doc::Prim& prim, const geom::Bounds2& query, double pad);
// The definition points of a dimension, without z and without non-finite points.
std::vector<Vec2> dim_def_points(const doc::Dimension& dim);

using LeafCallback = std::function<void(const doc::EntityKind&, const geom::Mat3&)>;

// Walks the entities of a block reference's definition under the reference's
// placement (each array cell in turn), entering nested references, and calls
// `callback` with every other entity and its transform. `budget` is shared by the
// whole search and spent one per cell and one per entity.
void block_leaves(const doc::Drawing& drawing, const doc::Insert& ref, const geom::Mat3& parent, int depth,
                  std::uint32_t& budget, std::span<const std::string> excluded, const LeafCallback& callback);

}  // namespace quorvane::engine::snap
