// Linetype dash patterns along centre lines: a polyline cut into the dashes
// and dots of a linetype, or the drawn stretches of a pattern along a length
// (for wide polylines, which dash their outline rather than their centre).
// Patterns too fine to see, too long to walk or repeated too often fall back
// to the solid line, so a hostile linetype never costs more than a bounded walk.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::linetype {

// Pattern repetitions along one polyline or run before it is drawn solid.
inline constexpr double MAX_REPEATS = 50'000.0;
// Element boundaries one `apply` may pass before it gives the line solid.
inline constexpr std::size_t MAX_BOUNDARIES = 2'000'000;
inline constexpr std::size_t MAX_RANGES = 2'000'001;
inline constexpr std::size_t MAX_ELEMENTS_TAKEN = 4'000'000;

// A piece of one point is a dot; of two or more, a dash polyline.
using Piece = std::vector<geom::Vec2>;

// The dash and dot pieces of the polyline; the whole polyline as one piece
// when the pattern cannot be applied. `min_length` is the shortest pattern
// worth dashing (one device pixel).
std::vector<Piece> apply(std::span<const geom::Vec2> points, const doc::Linetype& linetype, double scale,
                         double min_length);

// The drawn (from, to) stretches of the pattern along a length; none when the
// length should be drawn solid, empty when the pattern draws nothing.
std::optional<std::vector<std::pair<double, double>>> ranges(double total, const doc::Linetype& linetype,
                                                             double scale, double min_length);

}  // namespace quorvane::render::linetype
