// Plot-style pens turned into geometry. A layout sheet or a plot carries, per
// primitive, the end, join and fill style its plot style asks for; once the
// paper scale is known, wide strokes become filled outlines with those caps
// and joins, and patterned fills become the triangles of their pattern, so
// every consumer can draw the list without knowing about plot styles.
// Triangles made here are always counter-clockwise; degenerate ones are
// dropped. All work is capped: a pattern over budget stays a solid fill.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "quorvane/geom/vec.hpp"
#include "quorvane/render/display.hpp"

namespace quorvane::render::pen {

enum EndStyle : std::uint8_t { EndObject = 0, Butt = 1, EndSquare = 2, EndRound = 3, EndDiamond = 4 };
enum JoinStyle : std::uint8_t { JoinObject = 0, Miter = 1, Bevel = 2, JoinRound = 3, JoinDiamond = 4 };
enum FillStyle : std::uint8_t {
    FillObject = 0, FillSolid = 1, Checkerboard = 2, Crosshatch = 3, Diamonds = 4,
    HorizontalBars = 5, SlantLeft = 6, SlantRight = 7, SquareDots = 8, VerticalBars = 9,
};

// Pattern cells one `apply` may cut, over all its primitives.
inline constexpr std::uint64_t PATTERN_CELL_BUDGET = 2'000'000;
// Strokes at or under this width (millimetres) are never outlined.
inline constexpr float THIN_WIDTH_MM = 0.25f;

// One family of parallel bands of a fill pattern; with `grid`, cells are its
// crossings with a second family.
struct PenBand {
    bool grid = false;
    geom::Vec2 normal;
    geom::Vec2 second_normal;
    double period = 0.0;
    double width = 0.0;
    bool alternate = false;
};

// Applies the list's pens at `mm_per_unit` paper millimetres per list unit and
// empties `pens`, whether or not the scale is usable.
void apply(DisplayList& list, double mm_per_unit);

// The outline triangles of a polyline stroked with these end and join styles.
std::vector<geom::Vec2> stroke(std::span<const geom::Vec2> points, std::uint8_t end, std::uint8_t join,
                               double half_width);
// The cap at a line end; `dir` points away from the line.
void cap(std::vector<geom::Vec2>& out, std::uint8_t end, geom::Vec2 p, geom::Vec2 dir, double half_width);
// A fan between two offsets from the centre, the short way round.
void round_fan(std::vector<geom::Vec2>& out, geom::Vec2 centre, double radius, geom::Vec2 from, geom::Vec2 to);
// The triangles of a fill pattern over the given triangles; none when the
// budget (lowered by the cells cut) does not allow it or the unit is unusable.
std::optional<std::vector<geom::Vec2>> pattern(std::span<const geom::Vec2> tris, std::uint8_t fill,
                                               std::uint64_t& budget, double unit);
// The band families of a fill style; empty for object and solid.
std::vector<PenBand> bands(std::uint8_t fill, double unit);
// Appends a triangle counter-clockwise; drops it when degenerate or not finite.
void add_triangle(std::vector<geom::Vec2>& out, geom::Vec2 a, geom::Vec2 b, geom::Vec2 c);

}  // namespace quorvane::render::pen
