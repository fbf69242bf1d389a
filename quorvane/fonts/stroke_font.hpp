// The built-in stroke font "Quorvane Stroke": single-line glyphs on a design grid of one
// sixth of the text height, kept as short strings in the program. It draws text when no
// SHX or TrueType font serves and is the last fallback of font resolution. Characters it
// lacks borrow a glyph from a fallback TrueType face, or are drawn as a box.
//
// Grid: x from 0 rightwards; y 0 on the baseline, 4 at the x-height, 6 at the cap height,
// -2 at the descender line, 7 to 9 for accents above capitals. Glyphs are separated by a
// gap of 1.6 grid units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorvane/fonts/text_font.hpp"

namespace quorvane::fonts {

// The name that selects the stroke font in a text style.
inline constexpr std::string_view STROKE_FONT_NAME = "Quorvane Stroke";
// Gap between glyphs, in grid units.
inline constexpr double STROKE_GAP = 1.6;
// Outline points that one layout call may draw; glyphs beyond still advance.
inline constexpr std::size_t POINT_BUDGET = 8'000'000;

namespace stroke {

struct Glyph {
    double width = 0.0;         // advance in grid units, without the gap
    std::string_view strokes;   // points "<x digit><y letter>", strokes separated by spaces
};

// The stroke glyph of a character, by exact code point.
std::optional<Glyph> glyph(char32_t c);

}  // namespace stroke

// White space: 9 to 13, 32 and every other White_Space character.
bool is_white_space(char32_t c);
// Characters drawn at the em scale when borrowed (CJK, Hangul, full-width forms).
bool is_wide(char32_t c);

// Advance of a character in units of the height, before the width factor: (width + 1.6) / 6
// for a stroke glyph, 2/3 for white space, 14/15 for anything else (the missing box).
double stroke_factor(char32_t c);

// Appends every stroke of `strokes` as its own polyline, drawn at pen x with grid unit u,
// width factor w and shear k. A one-point stroke becomes a dash of 0.2 u.
void draw_stroke_glyph(std::vector<Polyline>& lines, std::string_view strokes, double x, double u,
                       double w, double k);

// Lays the text out in the stroke font, in text space. base_dir: 0 left-to-right,
// 1 right-to-left, 2 automatic. Complex or right-to-left text goes to complex shaping first.
Shaped shape_stroke_dir(std::string_view text, std::uint8_t base_dir, double height,
                        double width_factor, double oblique);

// The advance of one character in text space, for measuring; height and width factor as given.
double stroke_advance(char32_t c, double h, double w);

// Scale of a borrowed glyph: h / 1000 for a wide character, else h / its face's cap height.
double stroke_fallback_metrics(char32_t c, double cap_height, double h);

// Appends the missing-glyph box at pen x: uw is the grid unit times the width factor.
void missing_glyph_box(std::vector<Polyline>& lines, double x, double h, double uw);

}  // namespace quorvane::fonts
