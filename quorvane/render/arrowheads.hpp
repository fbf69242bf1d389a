// The shapes of the twenty standard dimension arrowheads, as open polylines
// and filled triangles. Each shape has its tip at the given point and its body
// lying back against the given direction; `size` is the arrowhead size in
// drawing units. Generated arrowhead blocks are these shapes at size 1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorvane/geom/vec.hpp"

namespace quorvane::render::dim::arrowheads {

// In the order of the standard block names "_ClosedFilled" ... "_None".
enum class Arrowhead : std::uint8_t {
    ClosedFilled, ClosedBlank, Closed, Dot, DotSmall, DotBlank, Oblique, ArchTick, Open, Open90, Open30,
    Origin, Origin2, Small, BoxFilled, BoxBlank, DatumFilled, DatumBlank, Integral, None
};

// The standard block name of each kind, in kind order.
inline constexpr std::array<std::string_view, 20> BLOCK_NAMES{
    "_ClosedFilled", "_ClosedBlank", "_Closed",      "_Dot",        "_DotSmall",  "_DotBlank", "_Oblique",
    "_ArchTick",     "_Open",        "_Open90",      "_Open30",     "_Origin",    "_Origin2",  "_Small",
    "_BoxFilled",    "_BoxBlank",    "_DatumFilled", "_DatumBlank", "_Integral",  "_None"};

// The kind a name stands for: surrounding white space and leading underscores
// dropped, only ASCII letters and digits kept, case ignored; the block names
// and a few common words ("filled", "tick", "box", ...). Any other name, the
// empty one too, is the closed filled arrowhead.
Arrowhead parse(std::string_view name);
// The same without the fallback: none for a name that is not known.
std::optional<Arrowhead> find(std::string_view name);

struct ArrowGeom {
    std::vector<std::vector<geom::Vec2>> lines;
    // Three points per filled triangle.
    std::vector<geom::Vec2> fills;
};

// The arrowhead with its tip at `at`, pointing along `d` (from its tail to
// its tip). `d` is not normalised: callers pass a unit vector, a longer one
// scales the shape. A zero or non-finite direction counts as +X, a
// non-finite size as 0, a negative size as its magnitude.
ArrowGeom arrowhead(Arrowhead kind, geom::Vec2 at, geom::Vec2 d, double size);

// How far a dimension line stops short of the tip: the hollow kinds end it at their outline.
double setback(Arrowhead kind, double size);

}  // namespace quorvane::render::dim::arrowheads
