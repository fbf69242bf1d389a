#include "ostrel/varnic/font.hpp"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>

#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {

class FontRepr {
public:
    FontInfo info;
    Hash128 identity;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    ~FontRepr() {
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
        if (blob) hb_blob_destroy(blob);
    }
};

namespace {

std::uint16_t be16(std::span<const std::uint8_t> t, std::size_t at) {
    return static_cast<std::uint16_t>((t[at] << 8) | t[at + 1]);
}
std::int16_t bes16(std::span<const std::uint8_t> t, std::size_t at) {
    return static_cast<std::int16_t>(be16(t, at));
}
std::uint32_t be32(std::span<const std::uint8_t> t, std::size_t at) {
    return (std::uint32_t{be16(t, at)} << 16) | be16(t, at + 2);
}

std::span<const std::uint8_t> table_of(hb_face_t* face, hb_tag_t tag) {
    hb_blob_t* b = hb_face_reference_table(face, tag);
    unsigned len = 0;
    const char* d = hb_blob_get_data(b, &len);
    hb_blob_destroy(b);  // the face's blob keeps the bytes alive
    return {reinterpret_cast<const std::uint8_t*>(d), len};
}

float stretch_of(std::uint16_t width_class) {
    static constexpr float kStretch[] = {0.5f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.125f, 1.25f, 1.5f};
    return width_class < 9 ? kStretch[width_class] : 2.0f;
}

std::optional<std::string> postscript_name(hb_face_t* face) {
    unsigned len = 256;
    char buf[256];
    unsigned got = hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &len, buf);
    if (got == 0) return std::nullopt;
    return std::string(buf, len);
}

Hash128 identity_of(const FontInfo& i) {
    StableHasher h;
    h.u64(0x666f6e7472657072);  // the font record type
    h.u32(i.index);
    h.u32(i.checksum);
    h.u64(i.data_len);
    h.count(i.variations.size());
    for (const auto& [tag, v] : i.variations) {
        h.count(4);
        h.bytes(std::string_view(tag.data(), 4));
        h.f32(v);
    }
    h.count(i.location.size());
    for (auto v : i.location) h.u32(static_cast<std::uint16_t>(v));
    h.u32(i.units_per_em);
    for (float v : {i.global_bbox.left, i.global_bbox.top, i.global_bbox.right, i.global_bbox.bottom}) h.f32(v);
    h.u32(i.glyph_count);
    h.u64(i.postscript_name ? 1 : 0);
    if (i.postscript_name) h.text(*i.postscript_name);
    h.f32(i.ascent);
    h.f32(i.descent);
    h.u64(i.cap_height ? 1 : 0);
    if (i.cap_height) h.f32(*i.cap_height);
    h.boolean(i.monospaced);
    h.f32(i.italic_angle);
    h.f32(i.weight);
    h.boolean(i.has_glyf);
    h.boolean(i.has_cff);
    h.boolean(i.has_cff2);
    h.f32(i.stretch);
    return h.finish();
}

bool fill_metrics(FontInfo& info, hb_face_t* face) {
    auto head = table_of(face, HB_TAG('h', 'e', 'a', 'd'));
    if (head.size() < 54) return false;
    info.checksum = be32(head, 8);
    info.units_per_em = static_cast<std::uint16_t>(hb_face_get_upem(face));
    info.glyph_count = hb_face_get_glyph_count(face);
    Rect box{float(bes16(head, 36)), float(bes16(head, 38)), float(bes16(head, 40)), float(bes16(head, 42))};
    float u = info.units_per_em;
    info.global_bbox = box.is_valid() ? box : Rect{0, 0, u, u};
    auto post = table_of(face, HB_TAG('p', 'o', 's', 't'));
    if (post.size() >= 16) {
        info.italic_angle = static_cast<float>(static_cast<std::int32_t>(be32(post, 4))) / 65536.0f;
        info.monospaced = be32(post, 12) != 0;
    }
    auto os2 = table_of(face, HB_TAG('O', 'S', '/', '2'));
    if (os2.size() >= 78) {
        info.ascent = bes16(os2, 68);
        info.descent = bes16(os2, 70);
        info.weight = be16(os2, 4);
        info.stretch = stretch_of(be16(os2, 6));
        if (os2.size() >= 90 && be16(os2, 0) >= 2) info.cap_height = bes16(os2, 88);
    } else {
        auto hhea = table_of(face, HB_TAG('h', 'h', 'e', 'a'));
        if (hhea.size() < 8) return false;
        info.ascent = bes16(hhea, 4);
        info.descent = bes16(hhea, 6);
        info.weight = (be16(head, 44) & 1) ? 700 : 400;
        info.stretch = 1;
    }
    info.postscript_name = postscript_name(face);
    info.has_glyf = !table_of(face, HB_TAG('g', 'l', 'y', 'f')).empty();
    info.has_cff = table_of(face, HB_TAG('C', 'F', 'F', ' ')).size() >= 4;
    info.has_cff2 = table_of(face, HB_TAG('C', 'F', 'F', '2')).size() >= 5;
    return std::isfinite(info.ascent) && std::isfinite(info.descent) && std::isfinite(info.weight) &&
           std::isfinite(info.stretch);
}

struct PathSink {
    Path path;
    bool open = false;
};

hb_draw_funcs_t* draw_funcs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
            auto* s = static_cast<PathSink*>(d);
            s->path.move_to(x, y);
            s->open = true;
        }, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
            static_cast<PathSink*>(d)->path.line_to(x, y);
        }, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
            static_cast<PathSink*>(d)->path.quad_to(cx, cy, x, y);
        }, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x, float y, void*) {
            static_cast<PathSink*>(d)->path.cubic_to(c1x, c1y, c2x, c2y, x, y);
        }, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, void*) {
            auto* s = static_cast<PathSink*>(d);
            if (s->open) s->path.close();
            s->open = false;
        }, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

}  // namespace

std::optional<Font> Font::new_variable(std::shared_ptr<const std::vector<std::uint8_t>> data, std::uint32_t index,
                                       std::vector<std::pair<Tag, float>> variations) {
    if (!data || data->empty() || data->size() > 0x7fffffffu) return std::nullopt;
    auto r = std::make_shared<FontRepr>();
    r->data = std::move(data);
    r->blob = hb_blob_create(reinterpret_cast<const char*>(r->data->data()),
                             static_cast<unsigned>(r->data->size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    if (index >= hb_face_count(r->blob)) return std::nullopt;
    r->face = hb_face_create(r->blob, index);
    FontInfo& info = r->info;
    info.index = index;
    info.data_len = r->data->size();
    if (!fill_metrics(info, r->face)) return std::nullopt;
    for (auto& [tag, v] : variations)
        if (!std::isfinite(v)) v = 0;
    info.variations = std::move(variations);
    r->font = hb_font_create(r->face);
    if (!info.variations.empty()) {
        std::vector<hb_variation_t> vars;
        for (const auto& [tag, v] : info.variations)
            vars.push_back({HB_TAG(tag[0], tag[1], tag[2], tag[3]), v});
        hb_font_set_variations(r->font, vars.data(), static_cast<unsigned>(vars.size()));
        unsigned n = 0;
        const int* coords = hb_font_get_var_coords_normalized(r->font, &n);
        for (unsigned i = 0; i < n; ++i) info.location.push_back(static_cast<std::int16_t>(coords[i]));
    }
    hb_font_make_immutable(r->font);
    r->identity = identity_of(info);
    return Font(std::move(r));
}

const FontInfo& Font::info() const { return repr_->info; }
const Hash128& Font::identity() const { return repr_->identity; }
std::span<const std::uint8_t> Font::data() const { return *repr_->data; }
hb_face_t* Font::hb_face() const { return repr_->face; }
hb_font_t* Font::hb_font() const { return repr_->font; }

std::span<const std::uint8_t> Font::table(const char t[4]) const {
    return table_of(repr_->face, HB_TAG(t[0], t[1], t[2], t[3]));
}

std::optional<float> Font::advance_width(std::uint32_t glyph) const {
    if (glyph >= repr_->info.glyph_count) return std::nullopt;
    return static_cast<float>(hb_font_get_glyph_h_advance(repr_->font, glyph));
}

std::optional<Path> Font::glyph_path(std::uint32_t glyph) const {
    if (glyph >= repr_->info.glyph_count) return std::nullopt;
    PathSink sink;
    hb_font_get_glyph_shape(repr_->font, glyph, draw_funcs(), &sink);
    if (sink.path.empty()) return std::nullopt;
    return std::move(sink.path);
}

}  // namespace ostrel::varnic
