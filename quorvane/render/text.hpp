// Glyph meshes: closed outlines become triangle lists. A TrueType glyph is meshed at a
// level of detail that follows its size on screen (its outline as the font gives it,
// simplified to a power-of-two tolerance, or only its box when it is tiny) and kept in
// one process-wide cache, so the same glyph at the same detail is triangulated once
// however often it is drawn. Meshes are shared and immutable; emptying the cache never
// invalidates one in use.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "quorvane/fonts/text_font.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::text {

using geom::Vec2;
using Contour = std::vector<Vec2>;

// Outlines are not tessellated beyond this many points, nor this far from their first point.
inline constexpr std::size_t MAX_OUTLINE_POINTS = 0x4000;
inline constexpr double MAX_OUTLINE_REACH = 1'000'000.0;
inline constexpr std::size_t SIMPLIFY_STEPS = 1'000'000;
inline constexpr std::size_t CACHE_ENTRIES = 8192;
inline constexpr std::uint64_t CACHE_BYTES = 64ull << 20;

struct Full {
    bool operator==(const Full&) const = default;
};
// Every contour simplified with tolerance 2^n outline units.
struct Level {
    std::int16_t n = 0;
    bool operator==(const Level&) const = default;
};
// The outline replaced by its bounding rectangle.
struct Box {
    bool operator==(const Box&) const = default;
};
using Detail = std::variant<Full, Level, Box>;

struct Mesh {
    std::vector<Vec2> triangles;  // outline units, three points each
    std::shared_ptr<const std::vector<Contour>> contours;
};
using SharedMesh = std::shared_ptr<const Mesh>;

// The closed contours filled under the non-zero rule. Falls back to the even-odd fill
// when the tessellator fails.
std::vector<Vec2> triangulate(std::span<const Contour> contours);

// As `triangulate`, for contours anywhere in a drawing: they are shifted to their first
// point first, so that single precision stays exact far from the origin.
std::vector<Vec2> triangulate_placed(std::span<const Contour> contours);

// The detail a glyph needs under the matrix (outline units to output units) at the tolerance.
Detail detail_for(double m0, double m1, double m2, double m3, double tolerance);

// The glyph's mesh at the detail the matrix and tolerance call for, from the cache.
SharedMesh mesh(const fonts::TextGlyph& glyph, double m0, double m1, double m2, double m3, double tolerance);

// Ramer-Douglas-Peucker over a closed contour, with a work limit.
Contour simplify(const Contour& contour, double tolerance);

// Entries of the process-wide cache, for tests.
std::size_t cache_entries();
void clear_cache();

}  // namespace quorvane::render::text
