#include "ostrel/varnic/colr_paint.hpp"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "ostrel/varnic/surface.hpp"

namespace ostrel::varnic {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxPaints = 10000;

// Big-endian reads that answer nothing past the table's end.
struct Bytes {
    std::span<const std::uint8_t> data;
    std::optional<std::uint32_t> u(std::size_t at, int n) const {
        if (at > data.size() || data.size() - at < static_cast<std::size_t>(n)) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | data[at + i];
        return v;
    }
    std::optional<float> f2dot14(std::size_t at) const {
        auto v = u(at, 2);
        if (!v) return std::nullopt;
        return static_cast<std::int16_t>(*v) / 16384.0f;
    }
    std::optional<float> fword(std::size_t at) const {
        auto v = u(at, 2);
        if (!v) return std::nullopt;
        return static_cast<float>(static_cast<std::int16_t>(*v));
    }
    std::optional<float> fixed(std::size_t at) const {
        auto v = u(at, 4);
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(*v) / 65536.0f;
    }
};

struct Header {
    std::size_t base_list = 0, layer_list = 0;
};

std::optional<Header> read_header(const Bytes& b) {
    auto version = b.u(0, 2);
    if (!version || *version < 1) return std::nullopt;
    auto base = b.u(14, 4), layers = b.u(18, 4);
    if (!base || !layers || *base == 0) return std::nullopt;
    return Header{*base, *layers};
}

// The paint of a base glyph, as an absolute offset into the table.
std::optional<std::size_t> base_paint(const Bytes& b, const Header& h, std::uint32_t glyph) {
    auto count = b.u(h.base_list, 4);
    if (!count) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        std::size_t rec = h.base_list + 4 + std::size_t(i) * 6;
        auto gid = b.u(rec, 2), off = b.u(rec + 2, 4);
        if (!gid || !off) return std::nullopt;
        if (*gid == glyph) return h.base_list + *off;
    }
    return std::nullopt;
}

class Painter {
public:
    Painter(const Font& font, std::array<std::uint8_t, 3> fg, Surface& s, Bytes b, Header h)
        : font_(font), fg_(fg), surface_(s), b_(b), h_(h) {
        unsigned n = hb_ot_color_palette_get_colors(font.hb_face(), 0, 0, nullptr, nullptr);
        palette_.resize(n);
        if (n) hb_ot_color_palette_get_colors(font.hb_face(), 0, 0, &n, palette_.data());
    }

    void glyph(std::uint32_t gid, std::size_t paint) {
        active_.insert(gid);
        draw(paint, Transform{}, std::nullopt, 0);
        active_.erase(gid);
    }

private:
    // The colour and opacity of a palette entry; 0xFFFF and entries past the palette's end
    // take the foreground colour.
    std::pair<Color, float> color(std::uint32_t index, float alpha) const {
        if (index >= palette_.size()) return {Color::rgb8(fg_[0], fg_[1], fg_[2]), std::clamp(alpha, 0.0f, 1.0f)};
        hb_color_t c = palette_[index];
        return {Color::rgb8(hb_color_get_red(c), hb_color_get_green(c), hb_color_get_blue(c)),
                std::clamp(alpha * hb_color_get_alpha(c) / 255.0f, 0.0f, 1.0f)};
    }

    std::optional<std::vector<Stop>> color_line(std::size_t at, bool var, SpreadMethod& spread) const {
        auto extend = b_.u(at, 1), count = b_.u(at + 1, 2);
        if (!extend || !count) return std::nullopt;
        spread = *extend == 1 ? SpreadMethod::Repeat : *extend == 2 ? SpreadMethod::Reflect : SpreadMethod::Pad;
        const std::size_t size = var ? 10 : 6;
        std::vector<Stop> stops;
        for (std::uint32_t i = 0; i < *count; ++i) {
            std::size_t s = at + 3 + i * size;
            auto offset = b_.f2dot14(s);
            auto index = b_.u(s + 2, 2);
            auto alpha = b_.f2dot14(s + 4);
            if (!offset || !index || !alpha) return std::nullopt;
            auto [c, a] = color(*index, *alpha);
            stops.push_back(Stop{std::clamp(*offset, 0.0f, 1.0f), c, a});
        }
        if (stops.empty()) return std::nullopt;
        std::stable_sort(stops.begin(), stops.end(), [](const Stop& x, const Stop& y) { return x.offset < y.offset; });
        return stops;
    }

    std::optional<std::size_t> child(std::size_t paint, std::size_t field) const {
        auto off = b_.u(paint + field, 3);
        if (!off || *off == 0) return std::nullopt;
        return paint + *off;
    }

    void fill(const std::optional<Path>& clip, Paint paint, float opacity) {
        if (!clip) return;
        surface_.set_stroke(std::nullopt);
        surface_.set_fill(Fill{std::move(paint), opacity, FillRule::NonZero});
        (void)surface_.draw_path(*clip);
    }

    void gradient(std::size_t at, int format, const Transform& m, const std::optional<Path>& clip) {
        const bool var = format % 2 == 1;
        auto line = child(at, 1);
        if (!line) return;
        SpreadMethod spread = SpreadMethod::Pad;
        auto stops = color_line(*line, var, spread);
        if (!stops) return;
        // Linear: three points; radial: two circles, radii unsigned; sweep: the centre.
        float v[6] = {};
        const int fields = format <= 7 ? 6 : 2;
        for (int i = 0; i < fields; ++i) {
            auto x = (format == 6 || format == 7) && i % 3 == 2 ? b_.u(at + 4 + 2 * i, 2).transform([](std::uint32_t r) { return float(r); })
                                                                : b_.fword(at + 4 + 2 * i);
            if (!x) return;
            v[i] = *x;
        }
        if (format <= 5) {
            // The colour runs from p0 towards p1, along the normal of p0 to p2.
            float nx = -(v[5] - v[1]), ny = v[4] - v[0];
            float len2 = nx * nx + ny * ny;
            float ex = v[2], ey = v[3];
            if (len2 > 0) {
                float t = ((v[2] - v[0]) * nx + (v[3] - v[1]) * ny) / len2;
                ex = v[0] + t * nx;
                ey = v[1] + t * ny;
            }
            fill(clip, LinearGradient{v[0], v[1], ex, ey, m, spread, *stops, true}, 1);
        } else if (format <= 7) {
            fill(clip, RadialGradient{v[0], v[1], v[2], v[3], v[4], v[5], m, spread, *stops, true}, 1);
        } else {
            auto start = b_.f2dot14(at + 8), end = b_.f2dot14(at + 10);
            if (!start || !end) return;
            // Sweep angles are stored less half a turn.
            fill(clip, SweepGradient{v[0], v[1], (*start + 1) * 180.0f, (*end + 1) * 180.0f, m, spread, *stops, true}, 1);
        }
    }

    // The transform a transforming paint puts before its child, or none for another format.
    std::optional<Transform> transform_of(std::size_t at, int format) const {
        auto f2 = [&](std::size_t o) { return b_.f2dot14(at + o); };
        auto fw = [&](std::size_t o) { return b_.fword(at + o); };
        auto around = [](const Transform& t, float cx, float cy) {
            return Transform::translate(cx, cy).pre_concat(t).pre_concat(Transform::translate(-cx, -cy));
        };
        auto rad = [](float turns) { return double(turns) * M_PI; };
        switch (format) {
            case 12: case 13: {
                auto off = b_.u(at + 4, 3);
                if (!off) return std::nullopt;
                std::size_t a = at + *off;
                auto xx = b_.fixed(a), yx = b_.fixed(a + 4), xy = b_.fixed(a + 8), yy = b_.fixed(a + 12),
                     dx = b_.fixed(a + 16), dy = b_.fixed(a + 20);
                if (!xx || !yx || !xy || !yy || !dx || !dy) return std::nullopt;
                return Transform::row(*xx, *yx, *xy, *yy, *dx, *dy);
            }
            case 14: case 15: {
                auto dx = fw(4), dy = fw(6);
                if (!dx || !dy) return std::nullopt;
                return Transform::translate(*dx, *dy);
            }
            case 16: case 17: case 18: case 19: {
                auto sx = f2(4), sy = f2(6);
                if (!sx || !sy) return std::nullopt;
                Transform t = Transform::scale(*sx, *sy);
                if (format < 18) return t;
                auto cx = fw(8), cy = fw(10);
                if (!cx || !cy) return std::nullopt;
                return around(t, *cx, *cy);
            }
            case 20: case 21: case 22: case 23: {
                auto s = f2(4);
                if (!s) return std::nullopt;
                Transform t = Transform::scale(*s, *s);
                if (format < 22) return t;
                auto cx = fw(6), cy = fw(8);
                if (!cx || !cy) return std::nullopt;
                return around(t, *cx, *cy);
            }
            case 24: case 25: case 26: case 27: {
                auto a = f2(4);
                if (!a) return std::nullopt;
                float c = float(std::cos(rad(*a))), s = float(std::sin(rad(*a)));
                Transform t = Transform::row(c, s, -s, c, 0, 0);
                if (format < 26) return t;
                auto cx = fw(6), cy = fw(8);
                if (!cx || !cy) return std::nullopt;
                return around(t, *cx, *cy);
            }
            case 28: case 29: case 30: case 31: {
                auto ax = f2(4), ay = f2(6);
                if (!ax || !ay) return std::nullopt;
                // Positive angles skew counterclockwise.
                Transform t = Transform::row(1, float(std::tan(rad(*ay))), float(-std::tan(rad(*ax))), 1, 0, 0);
                if (format < 30) return t;
                auto cx = fw(8), cy = fw(10);
                if (!cx || !cy) return std::nullopt;
                return around(t, *cx, *cy);
            }
        }
        return std::nullopt;
    }

    // `m` maps the paint's space to glyph space; `clip` is the glyph outline in glyph
    // space that fills paint.
    void draw(std::size_t at, const Transform& m, const std::optional<Path>& clip, int depth) {
        if (depth > kMaxDepth || ++paints_ > kMaxPaints) return;
        auto format = b_.u(at, 1);
        if (!format) return;
        const int f = static_cast<int>(*format);
        if (f == 1) {
            auto n = b_.u(at + 1, 1), first = b_.u(at + 2, 4), count = b_.u(h_.layer_list, 4);
            if (!n || !first || !count || h_.layer_list == 0) return;
            for (std::uint32_t i = *first; i < std::min<std::uint64_t>(std::uint64_t(*first) + *n, *count); ++i) {
                auto off = b_.u(h_.layer_list + 4 + std::size_t(i) * 4, 4);
                if (off) draw(h_.layer_list + *off, m, clip, depth + 1);
            }
        } else if (f == 2 || f == 3) {
            auto index = b_.u(at + 1, 2);
            auto alpha = b_.f2dot14(at + 3);
            if (!index || !alpha) return;
            auto [c, a] = color(*index, *alpha);
            fill(clip, c, a);
        } else if (f >= 4 && f <= 9) {
            gradient(at, f, m, clip);
        } else if (f == 10) {
            auto next = child(at, 1);
            auto gid = b_.u(at + 4, 2);
            if (!next || !gid) return;
            auto path = font_.glyph_path(*gid);
            if (!path) return;
            // A glyph inside another glyph's clip paints only where both are.
            bool clipped = clip && surface_.push_clip_path(*clip, FillRule::NonZero).has_value();
            draw(*next, m, path->transformed(m), depth + 1);
            if (clipped) surface_.pop();
        } else if (f == 11) {
            auto gid = b_.u(at + 1, 2);
            if (!gid || active_.count(*gid)) return;
            auto paint = base_paint(b_, h_, *gid);
            if (!paint) return;
            active_.insert(*gid);
            draw(*paint, m, clip, depth + 1);
            active_.erase(*gid);
        } else if (f >= 12 && f <= 31) {
            auto next = child(at, 1);
            auto t = transform_of(at, f);
            if (next && t) draw(*next, m.pre_concat(*t), clip, depth + 1);
        } else if (f == 32) {
            // The backdrop, then the source over it.
            auto source = child(at, 1), backdrop = child(at, 5);
            if (backdrop) draw(*backdrop, m, clip, depth + 1);
            if (source) draw(*source, m, clip, depth + 1);
        }
    }

    const Font& font_;
    std::array<std::uint8_t, 3> fg_;
    Surface& surface_;
    Bytes b_;
    Header h_;
    std::vector<hb_color_t> palette_;
    std::set<std::uint32_t> active_;
    int paints_ = 0;
};

}  // namespace

bool has_colr_paint(const Font& font, std::uint32_t glyph) {
    Bytes b{font.table("COLR")};
    auto h = read_header(b);
    return h && base_paint(b, *h, glyph).has_value();
}

bool draw_colr_paint(const Font& font, std::array<std::uint8_t, 3> foreground, std::uint32_t glyph,
                     const Transform& transform, Surface& surface) {
    Bytes b{font.table("COLR")};
    auto h = read_header(b);
    if (!h) return false;
    auto paint = base_paint(b, *h, glyph);
    if (!paint) return false;
    surface.push_transform(transform);
    Painter(font, foreground, surface, b, *h).glyph(glyph, *paint);
    surface.pop();
    return true;
}

}  // namespace ostrel::varnic
