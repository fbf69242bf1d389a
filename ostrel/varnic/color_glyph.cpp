#include "ostrel/varnic/color_glyph.hpp"

#include <hb-ot.h>

#include <optional>
#include <vector>

#include "ostrel/varnic/colr_paint.hpp"
#include "ostrel/varnic/image.hpp"

#include "ostrel/varnic/surface.hpp"

namespace ostrel::varnic {

namespace {

// A glyph stored as a PNG bitmap (sbix or CBDT), placed into its extents box.
bool draw_bitmap_glyph(const Font& font, std::uint32_t glyph, const Transform& transform, Surface& surface) {
    if (!hb_ot_color_has_png(font.hb_face())) return false;
    hb_blob_t* blob = hb_ot_color_glyph_reference_png(font.hb_font(), glyph);
    unsigned len = 0;
    const char* data = hb_blob_get_data(blob, &len);
    std::optional<Image> image;
    if (len > 0)
        if (auto img = Image::from_png(std::span(reinterpret_cast<const std::uint8_t*>(data), len), false)) image = *img;
    hb_blob_destroy(blob);
    hb_glyph_extents_t e{};
    if (!image || !hb_font_get_glyph_extents(font.hb_font(), glyph, &e) || e.width == 0 || e.height == 0) return false;
    float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
    surface.push_transform(transform.pre_concat(Transform::translate(float(e.x_bearing), float(e.y_bearing)))
                               .pre_concat(Transform::scale(float(e.width) / w, float(e.height) / h)));
    surface.draw_image(*image, w, h);
    surface.pop();
    return true;
}

}  // namespace

bool draw_color_glyph(const Font& font, std::array<std::uint8_t, 3> context_color, std::uint32_t glyph,
                      const Transform& transform, Surface& surface) {
    if (draw_colr_paint(font, context_color, glyph, transform, surface)) return true;
    hb_face_t* face = font.hb_face();
    unsigned count = hb_ot_color_glyph_get_layers(face, glyph, 0, nullptr, nullptr);
    if (count == 0) return draw_bitmap_glyph(font, glyph, transform, surface);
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
