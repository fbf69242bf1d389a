// Drawing a glyph's colour form onto a surface: the layers of a COLR version 0 glyph,
// each filled with its palette colour or with the context colour.
#pragma once

#include <array>
#include <cstdint>

#include "ostrel/varnic/font.hpp"

namespace ostrel::varnic {

class Surface;

// Draws in font units, y up, under `transform`; false when the glyph has no colour form.
bool draw_color_glyph(const Font& font, std::array<std::uint8_t, 3> context_color, std::uint32_t glyph,
                      const Transform& transform, Surface& surface);

}  // namespace ostrel::varnic
