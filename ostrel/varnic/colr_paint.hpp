// Colour glyphs of COLR version 1: the paint graph read from the table's bytes (layers,
// solid fills, linear, radial and sweep gradients, glyph clips, transforms, references
// to other colour glyphs and composition) and drawn onto a surface. Variable paints are
// drawn at the font's default instance. The table is outside input: every offset is
// bounds-checked, nesting is limited and a glyph that refers back to itself stops.
#pragma once

#include <array>
#include <cstdint>

#include "ostrel/varnic/font.hpp"
#include "ostrel/varnic/geometry.hpp"

namespace ostrel::varnic {

class Surface;

// True when the font has a version 1 paint graph for the glyph.
bool has_colr_paint(const Font& font, std::uint32_t glyph);

// Draws the glyph's paint graph in font units (y up) under `transform`, the foreground
// colour standing for palette index 0xFFFF; false when the glyph has none.
bool draw_colr_paint(const Font& font, std::array<std::uint8_t, 3> foreground, std::uint32_t glyph,
                     const Transform& transform, Surface& surface);

}  // namespace ostrel::varnic
