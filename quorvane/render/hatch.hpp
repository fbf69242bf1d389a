// Hatch entities in display lists: a solid fill, a gradient of 64 colour bands, or the
// lines of a pattern swept across the boundary loops with their islands. A pattern too
// dense for the view is filled instead, since its lines would only blur into a tone.
// The boundary polygons also serve picking, and the pattern sweep draws the small
// samples of the pattern palette. Every loop here runs under a fixed budget; reaching
// one ends the work quietly with what was built.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane/doc/entities/hatch.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/render/builder.hpp"

namespace quorvane::doc {
class Drawing;
struct Entity;
}  // namespace quorvane::doc

namespace quorvane::render::hatch {

using Polygon = std::vector<geom::Vec2>;
// Two points make a dash, one point a dot.
using Pieces = std::vector<std::vector<geom::Vec2>>;

// One pattern line prepared for sweeping, in hatch coordinates.
struct Family {
    geom::Vec2 base;
    geom::Vec2 dir;
    geom::Vec2 nrm;
    double shift = 0.0;    // along-line offset between successive lines
    double spacing = 0.0;  // distance between lines
    std::vector<double> dashes;
};

// Work limits.
inline constexpr std::size_t LOOP_POINT_BUDGET = 4'000'000;
inline constexpr std::uint64_t REPEAT_BUDGET = 50'000'000;
inline constexpr std::uint64_t ISLAND_LIMIT = 20'000'000;
inline constexpr std::size_t OWN_LINES = 1024;
inline constexpr std::size_t DRAW_PIECES = 1'000'000;
inline constexpr std::uint64_t DRAW_BUDGET = 50'000'000;
inline constexpr std::size_t SWATCH_PIECES = 4000;
inline constexpr std::uint64_t SWATCH_BUDGET = 2'000'000;
inline constexpr int BANDS = 64;

using Key = std::vector<std::array<std::uint64_t, 3>>;

// The key under which two loops (either direction, any starting vertex) are one loop.
Key canonical_key(const doc::HatchLoop& loop);

// The boundary polygons of the filled region under the even-odd rule: loops without
// repeats, tessellated, filtered by the island style.
std::vector<Polygon> fill_loops(const doc::Hatch& hatch, double tolerance);

std::vector<doc::PatternLine> lines_of(const doc::Drawing& drawing, const doc::Hatch& hatch);

struct Sweep {
    std::optional<geom::Bounds2> window;  // hatch coordinates
    double min_length = 0.0;
    const std::atomic<bool>* cancel = nullptr;
    std::size_t piece_limit = DRAW_PIECES;
    std::uint64_t budget = DRAW_BUDGET;
};

Pieces pattern_lines_within(const doc::Drawing& drawing, const doc::Hatch& hatch, const std::vector<Polygon>& polygons,
                            const Sweep& sweep);

// About six periods of the pattern across the square (0, 0)..(size, size).
Pieces pattern_swatch(const std::vector<doc::PatternLine>& lines, double size);

void draw(Builder& b, const Ctx& ctx, const doc::Entity& entity, const doc::Hatch& hatch, const Ink& ink,
          float lineweight, double tolerance);

}  // namespace quorvane::render::hatch
