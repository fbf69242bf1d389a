#include "ostrel/varnic/color_glyph.hpp"

#include <hb-ot.h>

#include <vector>

#include "ostrel/varnic/surface.hpp"

namespace ostrel::varnic {

bool draw_color_glyph(const Font& font, std::array<std::uint8_t, 3> context_color, std::uint32_t glyph,
                      const Transform& transform, Surface& surface) {
    hb_face_t* face = font.hb_face();
    unsigned count = hb_ot_color_glyph_get_layers(face, glyph, 0, nullptr, nullptr);
    if (count == 0) return false;
    std::vector<hb_ot_color_layer_t> layers(count);
    hb_ot_color_glyph_get_layers(face, glyph, 0, &count, layers.data());
    unsigned palette_size = hb_ot_color_palette_get_colors(face, 0, 0, nullptr, nullptr);
    std::vector<hb_color_t> palette(palette_size);
    if (palette_size) hb_ot_color_palette_get_colors(face, 0, 0, &palette_size, palette.data());
    surface.push_transform(transform);
    surface.set_stroke(std::nullopt);
    for (unsigned i = 0; i < count; ++i) {
        auto path = font.glyph_path(layers[i].glyph);
        if (!path) continue;
        Fill fill;
        // 0xFFFF asks for the text colour; an index past the palette's end would read
        // outside the colour table, so it takes the text colour as well.
        unsigned index = layers[i].color_index;
        if (index == 0xFFFF || index >= palette.size()) {
            fill.paint = Color::rgb8(context_color[0], context_color[1], context_color[2]);
        } else {
            hb_color_t c = palette[index];
            fill.paint = Color::rgb8(hb_color_get_red(c), hb_color_get_green(c), hb_color_get_blue(c));
            fill.opacity = hb_color_get_alpha(c) / 255.0f;
        }
        surface.set_fill(fill);
        (void)surface.draw_path(*path);
    }
    surface.pop();
    return true;
}

}  // namespace ostrel::varnic
