#include "quorvane/fonts/ttf_outline.hpp"

#include "ostrel/base/white_space.hpp"

#include "quorvane/fonts/fallback.hpp"
#include "quorvane/fonts/glyph_cache.hpp"
#include "quorvane/fonts/shaping.hpp"
#include "quorvane/fonts/text_font.hpp"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace quorvane::fonts::ttf {

namespace {

constexpr double kDefaultAdvance = 500.0;
constexpr double kCapFromAscent = 0.72;

// Font units to glyph units (1/1000 em).
double glyph_scale(hb_font_t* font) {
    const unsigned upem = hb_face_get_upem(hb_font_get_face(font));
    return 1000.0 / (upem == 0 ? 1.0 : static_cast<double>(upem));
}

// Feeds HarfBuzz's drawing into a pen, in glyph units. HarfBuzz closes every contour
// with an explicit line back to its start; the pen closes contours itself and must see a
// two-point contour as two points, so a line to the start that is followed by the close
// is held back and dropped.
struct DrawTarget {
    Pen* pen;
    double k;
    bool held = false;
    float held_x = 0, held_y = 0;

    float u(float v) const { return static_cast<float>(v * k); }
    void flush() {
        if (held) pen->line_to(u(held_x), u(held_y));
        held = false;
    }
    void move_to(float x, float y) {
        flush();
        pen->move_to(u(x), u(y));
    }
    void line_to(const hb_draw_state_t* st, float x, float y) {
        flush();
        if (x == st->path_start_x && y == st->path_start_y) {
            held = true;
            held_x = x;
            held_y = y;
        } else {
            pen->line_to(u(x), u(y));
        }
    }
    void quad_to(float cx, float cy, float x, float y) {
        flush();
        pen->quad_to(u(cx), u(cy), u(x), u(y));
    }
    void cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
        flush();
        pen->curve_to(u(c1x), u(c1y), u(c2x), u(c2y), u(x), u(y));
    }
    void close() {
        held = false;
        pen->close();
    }
};

hb_draw_funcs_t* draw_funcs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
                static_cast<DrawTarget*>(d)->move_to(x, y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t* st, float x, float y, void*) {
                static_cast<DrawTarget*>(d)->line_to(st, x, y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
                static_cast<DrawTarget*>(d)->quad_to(cx, cy, x, y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y,
               float x, float y, void*) { static_cast<DrawTarget*>(d)->cubic_to(c1x, c1y, c2x, c2y, x, y); },
            nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(
            f, [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, void*) { static_cast<DrawTarget*>(d)->close(); },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

SharedOutline unopened_outline() {
    auto g = std::make_shared<GlyphOutline>();
    g->contours = std::make_shared<const Contours>();
    return g;
}

SharedOutline make_outline(const Face& face, hb_font_t* font, bool by_glyph_id, std::uint32_t code) {
    auto g = std::make_shared<GlyphOutline>();
    const double k = glyph_scale(font);
    hb_codepoint_t gid = code;
    if (by_glyph_id) {
        g->found = true;
    } else {
        g->found = hb_font_get_nominal_glyph(font, code, &gid);
        if (!g->found) gid = 0;
    }
    Pen pen;
    DrawTarget target{&pen, k};
    hb_font_get_glyph_shape(font, gid, draw_funcs(), &target);
    target.flush();
    pen.close();
    Contours contours = pen.take();
    for (const auto& c : contours) g->point_count += c.size();
    g->contours = std::make_shared<const Contours>(std::move(contours));
    g->advance = gid < hb_face_get_glyph_count(hb_font_get_face(font))
                     ? hb_font_get_glyph_h_advance(font, gid) * k
                     : kDefaultAdvance;
    g->cap_height = cap_height(font);
    g->face = face.data;
    g->index = face.index;
    g->glyph_id = gid;
    return g;
}

double sane_width_factor(double w) { return std::isfinite(w) && std::fabs(w) > 1e-6 ? w : 1.0; }

}  // namespace

bool is_blank(char32_t ch) { return ostrel::base::is_unicode_space(ch); }

SharedOutline outline(const Face& face, bool by_glyph_id, std::uint32_t code) {
    const CacheKey key = cache_key(face, GlyphKey{by_glyph_id, code});
    auto& cache = glyph_cache();
    {
        std::shared_lock read(cache.mutex);
        if (SharedOutline hit = cache.cache.get(key)) return hit;
    }
    // Made without any lock held: flattening a large glyph must not stall other threads.
    HbFont font = face.open();
    if (!font) return unopened_outline();
    SharedOutline g = make_outline(face, font.get(), by_glyph_id, code);
    std::unique_lock write(cache.mutex);
    cache.cache.insert(key, g);
    return g;
}

double cap_height(hb_font_t* font) {
    const double k = glyph_scale(font);
    double cap = 0.0;
    hb_position_t stated = 0;
    if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_CAP_HEIGHT, &stated) && stated > 0) {
        cap = stated * k;
    } else {
        hb_codepoint_t h = 0;
        hb_glyph_extents_t ext{};
        if (hb_font_get_nominal_glyph(font, 'H', &h) && hb_font_get_glyph_extents(font, h, &ext) &&
            ext.y_bearing > 0) {
            cap = ext.y_bearing * k;
        } else {
            hb_font_extents_t fe{};
            hb_font_get_h_extents(font, &fe);
            cap = kCapFromAscent * fe.ascender * k;
        }
    }
    return std::isfinite(cap) && cap >= 1.0 ? cap : 1.0;
}

std::optional<double> descent_ratio(const Face& face) {
    HbFont font = face.open();
    if (!font) return std::nullopt;
    hb_font_extents_t fe{};
    hb_font_get_h_extents(font.get(), &fe);
    const double r = -(fe.descender * glyph_scale(font.get())) / cap_height(font.get());
    if (std::isfinite(r) && r > 0.0 && r < 2.0) return r;
    return std::nullopt;
}

std::optional<SharedOutline> fallback_glyph(char32_t ch) {
    auto face = fallback_for(ch);
    if (!face) return std::nullopt;
    SharedOutline g = outline(*face, false, ch);
    if (!g->found) return std::nullopt;
    return g;
}

SharedOutline glyph_or_fallback(const Face& face, char32_t ch) {
    SharedOutline g = outline(face, false, ch);
    if (g->found || is_blank(ch)) return g;
    if (auto other = fallback_glyph(ch)) return *other;
    return g;
}

Contours place_glyph_at(const GlyphOutline& g, double x, double y, double s, double w, double k) {
    Contours out;
    out.reserve(g.contours ? g.contours->size() : 0);
    if (!g.contours) return out;
    for (const Contour& c : *g.contours) {
        Contour placed;
        placed.reserve(c.size());
        for (const geom::Vec2& p : c) {
            const double yy = y + s * p.y;
            placed.push_back({x + s * w * p.x + k * yy, yy});
        }
        out.push_back(std::move(placed));
    }
    return out;
}

TextGlyph text_glyph_at(double x, double y, double s, double w, double k, const GlyphOutline& g, char32_t ch) {
    const double e = 1000.0 * s;
    TextGlyph t;
    if (g.glyph_id < 65'536 && g.found && g.face && std::isfinite(e) && e > 0.0) {
        t.face = Face{g.face, g.index};
        t.origin = {x, y};
        t.x_axis = {w * e, 0.0};
        t.y_axis = {k * e, e};
        t.ch = ch;
        t.gid = static_cast<std::uint16_t>(g.glyph_id);
    } else {
        t.ch = NO_CHAR;
    }
    return t;
}

std::optional<double> width(const Face& face, std::string_view text, double h, double w) {
    if (!face.open()) return std::nullopt;
    if (needs_complex(text)) {
        if (auto shaped = complex::shape(&face, text, 2, h, w, 0.0)) return shaped->width;
    }
    const double wf = sane_width_factor(w);
    double sum = 0.0;
    for (const DecodedChar& d : decode_controls(text)) {
        if (is_zero_width(d.ch)) continue;
        SharedOutline g = glyph_or_fallback(face, d.ch);
        sum += g->advance * h / g->cap_height * wf;
    }
    return sum;
}

std::optional<Shaped> shape_dir(const Face& face, std::string_view text, int base_dir, double h, double w,
                                double oblique) {
    if (!face.open()) return std::nullopt;
    if (base_dir == 1 || needs_complex(text)) {
        if (auto shaped = complex::shape(&face, text, static_cast<std::uint8_t>(base_dir), h, w, oblique))
            return shaped;
    }
    const double hh = std::isfinite(h) && h > 0.0 ? h : 1.0;
    const double wf = sane_width_factor(w);
    const double t = std::tan(oblique);
    const double k = std::isnan(t) ? 0.0 : std::clamp(t, -10.0, 10.0);

    Shaped out;
    std::vector<DecoSpan> spans;
    std::size_t budget = kLinePointBudget;
    double pen_x = 0.0;
    for (const DecodedChar& d : decode_controls(text)) {
        if (is_zero_width(d.ch)) continue;
        SharedOutline g = glyph_or_fallback(face, d.ch);
        const double s = hh / g->cap_height;
        if (!is_blank(d.ch) && g->point_count <= budget) {
            budget -= g->point_count;
            out.push_glyph(place_glyph_at(*g, pen_x, 0.0, s, wf, k), text_glyph_at(pen_x, 0.0, s, wf, k, *g, d.ch));
        }
        const double a = g->advance * s * wf;
        spans.push_back(DecoSpan{pen_x, pen_x + a, d.underline, d.overline});
        pen_x += a;
    }
    for (auto& line : decorations(spans, hh)) out.lines.push_back(std::move(line));
    out.width = pen_x;
    return out;
}

}  // namespace quorvane::fonts::ttf
