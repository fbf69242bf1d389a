// Measuring and drawing one segment of multiline text: a run of text in one format, or
// a stacked fraction or tolerance. Both multiline layouts measure with `seg_width` while
// they break lines and draw with `seg_shape` once lines are placed, so the geometry of
// stacks, underlines and overlines is fixed here and nowhere else.
//
// Coordinates are text space: y = 0 on the line's baseline, x along it, heights applied.
#pragma once

#include <string_view>

#include "quorvane/fonts/mtext_parse.hpp"
#include "quorvane/fonts/text_font.hpp"

namespace quorvane::fonts::mtext {

// Height of the two halves of a stack, relative to the format height.
inline constexpr double STACK_SCALE = 0.7;

// Width of a text in the format's font at height t (the format's width factor applies).
double text_width(const Fmt& f, std::string_view text, double t);
// The text in the format's font at height t, baseline from the origin; bidirectional
// text takes its direction from itself.
Shaped text_shape(const Fmt& f, std::string_view text, double t);

// Advance of one space character in the format.
double space_width(const Fmt& f);

// Advance width of a segment.
double seg_width(const Seg& seg, const Fmt& f);
// The segment drawn with its left edge at x on the baseline, with the format's
// underline and overline.
Shaped seg_shape(double x, const Seg& seg, const Fmt& f);

}  // namespace quorvane::fonts::mtext
