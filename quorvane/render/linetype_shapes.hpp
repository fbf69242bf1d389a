// The texts and shapes of complex linetypes ("GAS" along a pipe, symbols from an SHX
// shape file), placed along a polyline at every repetition of the pattern and turned
// with the line. The dashes themselves are cut elsewhere; this only places what the
// pattern carries besides them. Each element is shaped once and copied for every
// repetition, within fixed limits for long lines and tiny scales.
#pragma once

#include <span>
#include <vector>

#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/render/builder.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::render::linetype_text {

inline constexpr double MAX_REPEATS = 50'000;
inline constexpr std::uint64_t WORK_BUDGET = 4'000'000;
inline constexpr std::uint64_t MAX_POINTS = 2'000'000;
inline constexpr std::size_t MAX_PIECES = 10'000;

// One element ready to place.
struct Element {
    fonts::Shaped shaped;  // at the origin along +x
    double offset = 0.0;   // from the pattern start: the element sits at the end of its own dash
    std::uint64_t work = 0;
    double rotation = 0.0;
    geom::Vec2 shift;
    bool absolute = false;
};

// The placed texts and shapes; empty when the linetype carries none.
std::vector<fonts::Shaped> texts(const doc::Drawing& drawing, std::span<const geom::Vec2> points,
                                 const doc::Linetype& linetype, double scale, double min_length);

// Draws them with the entity's ink, when the build shows texts.
void draw(Builder& b, const Ctx& ctx, const Ink& ink, std::span<const geom::Vec2> points,
          const doc::Linetype& linetype, double scale, float width);

}  // namespace quorvane::render::linetype_text
