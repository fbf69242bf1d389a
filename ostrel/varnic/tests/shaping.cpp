#include "shaping.hpp"

#include <hb.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace varnic_test {

using namespace ostrel::varnic;

std::optional<Font> load_font(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    auto data = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    return Font::new_variable(data, 0);
}

std::vector<VarnicGlyph> shape(const Font& font, const std::string& text) {
    hb_font_t* f = hb_font_create(font.hb_face());
    hb_buffer_t* b = hb_buffer_create();
    hb_buffer_add_utf8(b, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(b);
    hb_shape(f, b, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, &n);
    std::set<std::size_t> starts;
    for (unsigned i = 0; i < n; ++i) starts.insert(info[i].cluster);
    float upem = font.info().units_per_em;
    std::vector<VarnicGlyph> out;
    for (unsigned i = 0; i < n; ++i) {
        VarnicGlyph g;
        g.glyph_id = info[i].codepoint;
        g.text_start = info[i].cluster;
        auto next = starts.upper_bound(g.text_start);
        g.text_end = next == starts.end() ? text.size() : *next;
        g.x_advance = pos[i].x_advance / upem;
        g.y_advance = pos[i].y_advance / upem;
        g.x_offset = pos[i].x_offset / upem;
        g.y_offset = pos[i].y_offset / upem;
        out.push_back(g);
    }
    hb_buffer_destroy(b);
    hb_font_destroy(f);
    return out;
}

}  // namespace varnic_test
