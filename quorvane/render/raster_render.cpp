// The rasteriser proper, over Cairo. Cairo paints into the pixmap's own buffer as
// native-endian premultiplied ARGB words; the words are reordered into RGBA bytes in
// place at the end, so a picture is held once.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>

#include "quorvane/doc/store/raster.hpp"
#include "quorvane/render/raster.hpp"
#include "quorvane/render/raster_clip.hpp"

namespace quorvane::render::raster {

namespace {

using geom::Vec2;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Rgba&) const = default;
};

struct Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    ~Surface() {
        if (cr != nullptr) cairo_destroy(cr);
        if (surface != nullptr) cairo_surface_destroy(surface);
    }
};

// World to pixels, as the caller's view sets it.
struct Mapping {
    const View& view;
    double min_x, min_y, max_x, max_y;  // the visible rectangle in drawing units

    explicit Mapping(const View& v)
        : view(v),
          min_x(v.centre.x - v.width / 2.0 / v.scale),
          min_y(v.centre.y - v.height / 2.0 / v.scale),
          max_x(v.centre.x + v.width / 2.0 / v.scale),
          max_y(v.centre.y + v.height / 2.0 / v.scale) {}

    // Kept in double precision: a long line seen closely must not bend by the rounding
    // of its far ends.
    Vec2 px(Vec2 p) const {
        return {(p.x - view.centre.x) * view.scale + view.width / 2.0, view.height / 2.0 - (p.y - view.centre.y) * view.scale};
    }
    Guard guard(double margin) const { return Guard::around(view.width, view.height, margin); }
    // Whether the points' box meets the visible rectangle.
    bool sees(std::span<const Vec2> pts) const {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Vec2 p : pts) {
            x0 = std::fmin(x0, p.x);
            y0 = std::fmin(y0, p.y);
            x1 = std::fmax(x1, p.x);
            y1 = std::fmax(y1, p.y);
        }
        return x0 <= max_x && x1 >= min_x && y0 <= max_y && y1 >= min_y;
    }
};

// The one-pixel strokes of consecutive primitives of one colour and width, stroked as one path.
class Hairlines {
public:
    Hairlines(cairo_t* cr, Guard guard) : cr_(cr), guard_(guard) {}

    void add(std::span<const Vec2> px, Rgba colour, double width, bool anti_alias) {
        if (active_ && (colour != colour_ || width != width_)) flush(anti_alias);
        if (!active_) cairo_new_path(cr_);
        add_polyline(cr_, px, guard_);
        active_ = true;
        colour_ = colour;
        width_ = width;
    }

    void flush(bool anti_alias) {
        if (!active_) return;
        cairo_set_antialias(cr_, anti_alias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgba(cr_, colour_.r, colour_.g, colour_.b, colour_.a);
        // Width 0 asks for the thinnest line the rasteriser draws: one pixel.
        cairo_set_line_width(cr_, width_ > 0.0 ? width_ : 1.0);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_miter_limit(cr_, 4.0);
        cairo_stroke(cr_);
        active_ = false;
    }

private:
    cairo_t* cr_;
    Guard guard_;
    bool active_ = false;
    Rgba colour_;
    double width_ = 0.0;
};

class Painter {
public:
    Painter(const DisplayList& list, const View& view, const RasterOptions& options, cairo_t* cr)
        : list_(list), map_(view), options_(options), cr_(cr), hair_(cr, map_.guard(4.0)) {
        const auto& bg = options.background;
        const double luma = (0.2126 * bg[0] + 0.7152 * bg[1] + 0.0722 * bg[2]) / 255.0;
        contrast_ = luma < 0.5 ? 1.0 : 0.0;
    }

    void run() {
        for (const DPrim& p : list_.prims) prim(p);
        hair_.flush(options_.anti_alias);
    }

private:
    std::span<const Vec2> points_of(const DPrim& p) const {
        const auto& arr = p.uses_tri_points() ? list_.tri_points : list_.points;
        if (std::uint64_t{p.start} + p.count > arr.size()) return {};
        return std::span<const Vec2>(arr).subspan(p.start, p.count);
    }

    Rgba paint(const DPrim& p) const {
        const double a = ((100 - std::min<int>(p.transparency, 90)) * 255 + 50) / 100 / 255.0;
        if (p.foreground) return {contrast_, contrast_, contrast_, a};
        return {p.rgb[0] / 255.0, p.rgb[1] / 255.0, p.rgb[2] / 255.0, a};
    }

    void set_paint(Rgba c, bool anti_alias) const {
        cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
        cairo_set_antialias(cr_, anti_alias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    }

    void prim(const DPrim& p) {
        if (p.kind == PrimKind::Stroke) return stroke(p);
        hair_.flush(options_.anti_alias);
        switch (p.kind) {
            case PrimKind::Fill: return fill(p, paint(p));
            case PrimKind::Mask: {
                const auto& bg = options_.background;
                return fill(p, {bg[0] / 255.0, bg[1] / 255.0, bg[2] / 255.0, 1.0});
            }
            case PrimKind::Dot: return dot(p);
            case PrimKind::Infinite: return infinite(p);
            case PrimKind::Picture: return picture(p);
            case PrimKind::Stroke: return;
        }
    }

    double width_px(const DPrim& p) const {
        double w = options_.line_px;
        if (options_.px_per_mm > 0.0f && p.width > 0.0f) w = std::max<double>(options_.line_px, p.width * options_.px_per_mm);
        return w;
    }

    void stroke(const DPrim& p) {
        const auto pts = points_of(p);
        if (pts.empty() || !map_.sees(pts)) return;
        const double w = width_px(p);
        px_.clear();
        bool tame = pts.size() >= 2;
        for (const Vec2 q : pts) {
            const Vec2 d = map_.px(q);
            tame = tame && std::isfinite(d.x) && std::isfinite(d.y) && std::fabs(d.x) <= 1e8 && std::fabs(d.y) <= 1e8;
            px_.push_back(d);
        }
        if ((w == 0.0 || (w <= 1.0 && options_.anti_alias)) && tame)
            return hair_.add(px_, paint(p), w, options_.anti_alias);
        hair_.flush(options_.anti_alias);
        if (!open_path(w + 2.0)) return;
        set_paint(paint(p), options_.anti_alias);
        cairo_set_line_width(cr_, w);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_miter_limit(cr_, 4.0);
        cairo_stroke(cr_);
    }

    // The distinct finite pixel points of `px_`, in `path_`; false when they are fewer than two.
    bool distinct_points() {
        path_.clear();
        for (const Vec2 d : px_) {
            if (!std::isfinite(d.x) || !std::isfinite(d.y)) continue;
            if (!path_.empty() && d.x == path_.back().x && d.y == path_.back().y) continue;
            path_.push_back(d);
        }
        return path_.size() >= 2;
    }

    // The pixel points in `px_` as an open path cut to the frame of the pixmap grown by
    // `margin`; false when they are fewer than two distinct finite points or nothing shows.
    bool open_path(double margin) {
        cairo_new_path(cr_);
        return distinct_points() && add_polyline(cr_, path_, map_.guard(margin)) > 0;
    }

    void fill(const DPrim& p, Rgba colour) {
        const auto pts = points_of(p);
        if (pts.size() < 3) return;
        cairo_new_path(cr_);
        const Guard guard = map_.guard(2.0);
        for (std::size_t i = 0; i + 2 < pts.size(); i += 3) {
            const std::array<Vec2, 3> t{map_.px(pts[i]), map_.px(pts[i + 1]), map_.px(pts[i + 2])};
            add_polygon(cr_, t, guard);
        }
        set_paint(colour, options_.anti_alias);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr_);
    }

    static bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
    void clip_image(const DImage& img, const cairo_matrix_t& m, cairo_surface_t* src, double opacity);

    void dot(const DPrim& p) {
        const auto pts = points_of(p);
        if (pts.empty()) return;
        const Vec2 d = map_.px(pts[0]);
        if (!finite(d) || !std::isfinite(d.x + 1.0) || !std::isfinite(d.y + 1.0)) return;
        const Guard g = map_.guard(2.0);
        if (d.x < g.x0 || d.x > g.x1 || d.y < g.y0 || d.y > g.y1) return;
        cairo_new_path(cr_);
        cairo_rectangle(cr_, d.x - 0.5, d.y - 0.5, 1.5, 1.5);
        set_paint(paint(p), options_.anti_alias);
        cairo_fill(cr_);
    }

    void infinite(const DPrim& p) {
        const auto pts = points_of(p);
        if (pts.size() < 2) return;
        const Vec2 o = pts[0], dir = pts[1];
        const double vw = map_.max_x - map_.min_x, vh = map_.max_y - map_.min_y;
        const Vec2 c{(map_.min_x + map_.max_x) / 2.0, (map_.min_y + map_.max_y) / 2.0};
        const double len = std::hypot(o.x - c.x, o.y - c.y) + 2.0 * (vw + vh);
        const Vec2 from = p.ray ? o : Vec2{o.x - len * dir.x, o.y - len * dir.y};
        const Vec2 to{o.x + len * dir.x, o.y + len * dir.y};
        px_.assign({map_.px(from), map_.px(to)});
        if (!open_path(options_.line_px + 2.0)) return;
        set_paint(paint(p), options_.anti_alias);
        cairo_set_line_width(cr_, options_.line_px);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr_, 4.0);
        cairo_stroke(cr_);
    }

    void picture(const DPrim& p);

    const DisplayList& list_;
    Mapping map_;
    const RasterOptions& options_;
    cairo_t* cr_;
    Hairlines hair_;
    double contrast_ = 0.0;
    std::vector<Vec2> px_;
    std::vector<Vec2> path_;
};

// The raster's pixels as a Cairo surface (native premultiplied words); null when the
// raster cannot be used.
cairo_surface_t* raster_surface(const doc::Raster& r) {
    if (r.width == 0 || r.height == 0 || r.width > 536'870'911 || r.width > 32767 || r.height > 32767) return nullptr;
    const std::size_t n = std::size_t{r.width} * r.height * 4;
    if (r.pixels.size() < n) return nullptr;
    bool opaque = true;
    for (std::size_t i = 3; i < n && opaque; i += 4) opaque = r.pixels[i] == 255;
    if (!opaque && r.pixels.size() != n) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(r.width), static_cast<int>(r.height));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (std::uint32_t y = 0; y < r.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const std::uint8_t* src = r.pixels.data() + std::size_t{y} * r.width * 4;
        for (std::uint32_t x = 0; x < r.width; ++x, src += 4) {
            const std::uint32_t a = src[3];
            auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm(src[0]) << 16) | (pm(src[1]) << 8) | pm(src[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

void Painter::picture(const DPrim& p) {
    if (p.image >= list_.images.size()) return;
    const auto pts = points_of(p);
    if (pts.empty() || !map_.sees(pts)) return;
    const DImage& img = list_.images[p.image];
    if (!img.raster) return;
    const double s = map_.view.scale;
    const Vec2 t = map_.px(img.origin);
    cairo_matrix_t m;
    cairo_matrix_init(&m, img.u.x * s, -img.u.y * s, img.v.x * s, -img.v.y * s, t.x, t.y);
    for (const double c : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0})
        if (!std::isfinite(c)) return;
    cairo_matrix_t inv = m;
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> src(raster_surface(*img.raster),
                                                                          cairo_surface_destroy);
    if (!src) return;
    const double fade = 1.0 - std::min<int>(img.fade, 100) / 100.0;
    const double alpha = ((100 - std::min<int>(p.transparency, 90)) * 255 + 50) / 100 / 255.0;
    double opacity = std::clamp(fade * alpha, 0.0, 1.0);
    if (!std::isfinite(opacity)) opacity = 0.0;

    clip_image(img, m, src.get(), opacity);
}

// Clips to the image's own polygons (even-odd, each intersected with the last), then
// fills the image's quadrilateral with its pixels.
void Painter::clip_image(const DImage& img, const cairo_matrix_t& m, cairo_surface_t* src, double opacity) {
    const Guard guard = map_.guard(2.0);
    cairo_save(cr_);
    cairo_set_antialias(cr_, options_.anti_alias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    for (const auto& poly : img.clip) {
        px_.clear();
        for (const Vec2 q : poly) px_.push_back(map_.px(q));
        cairo_new_path(cr_);
        if (!distinct_points() || !add_polygon(cr_, path_, guard)) {
            cairo_restore(cr_);
            return;
        }
        cairo_clip(cr_);
    }
    const double w = img.raster->width, h = img.raster->height;
    std::array<Vec2, 4> quad;
    const std::array<Vec2, 4> corners{Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}};
    for (std::size_t i = 0; i < 4; ++i) {
        double x = corners[i].x, y = corners[i].y;
        cairo_matrix_transform_point(&m, &x, &y);
        quad[i] = {x, y};
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    cairo_new_path(cr_);
    if (add_polygon(cr_, quad, guard)) {
        cairo_clip(cr_);
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
        cairo_matrix_t inv = m;
        cairo_matrix_invert(&inv);
        cairo_pattern_set_matrix(pat, &inv);
        cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        cairo_set_source(cr_, pat);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        cairo_paint_with_alpha(cr_, opacity);
        cairo_pattern_destroy(pat);
    }
    cairo_restore(cr_);
}

// Cairo's native ARGB words to RGBA bytes, in place; both are premultiplied.
void words_to_rgba(std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::uint32_t w;
        std::memcpy(&w, bytes.data() + i, 4);
        bytes[i] = static_cast<std::uint8_t>(w >> 16);
        bytes[i + 1] = static_cast<std::uint8_t>(w >> 8);
        bytes[i + 2] = static_cast<std::uint8_t>(w);
        bytes[i + 3] = static_cast<std::uint8_t>(w >> 24);
    }
}

}  // namespace

std::optional<Pixmap> render(const DisplayList& list, const View& view, const RasterOptions& options) {
    if (view.width < 1 || view.width > MAX_SIDE || view.height < 1 || view.height > MAX_SIDE) return std::nullopt;
    Pixmap pm{view.width, view.height, std::vector<std::uint8_t>(std::size_t{view.width} * view.height * 4)};
    const auto& bg = options.background;
    const std::uint32_t word = 0xff000000u | (std::uint32_t{bg[0]} << 16) | (std::uint32_t{bg[1]} << 8) | bg[2];
    for (std::size_t i = 0; i < pm.rgba.size(); i += 4) std::memcpy(pm.rgba.data() + i, &word, 4);
    {
        Surface s;
        s.surface = cairo_image_surface_create_for_data(pm.rgba.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(view.width),
                                                        static_cast<int>(view.height), static_cast<int>(view.width * 4));
        if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        s.cr = cairo_create(s.surface);
        if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        Painter(list, view, options, s.cr).run();
        cairo_surface_flush(s.surface);
    }
    words_to_rgba(pm.rgba);
    return pm;
}

std::optional<std::string> render_png(const DisplayList& list, const View& view, const RasterOptions& options) {
    const auto pm = render(list, view, options);
    if (!pm) return std::nullopt;
    return encode_png(*pm);
}

}  // namespace quorvane::render::raster
