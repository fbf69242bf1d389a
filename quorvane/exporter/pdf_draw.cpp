#include "quorvane/exporter/pdf_draw.hpp"

#include <cmath>
#include <span>
#include <vector>

#include "quorvane/exporter/pdf_text.hpp"
#include "quorvane/render/clip.hpp"

namespace quorvane::exporter::pdf {

namespace vn = ostrel::varnic;
using render::DPrim;
using render::PrimKind;

namespace {

constexpr float KAPPA = 0.5522848f;

bool finite(geom::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool near(geom::Vec2 p) { return finite(p) && std::fabs(p.x) <= FAR && std::fabs(p.y) <= FAR; }

std::optional<vn::Point> to_point(geom::Vec2 p) {
    const vn::Point q{static_cast<float>(p.x), static_cast<float>(p.y)};
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::fabs(q.x) > FAR || std::fabs(q.y) > FAR) return std::nullopt;
    return q;
}

geom::Bounds2 grown(const geom::Bounds2& b, double by) {
    if (b.is_empty()) return b;
    return {{b.min.x - by, b.min.y - by}, {b.max.x + by, b.max.y + by}};
}

// The one stroke path waiting to be drawn.
struct Run {
    float width = 0;
    std::uint8_t rgb[3] = {0, 0, 0};
    std::uint8_t transparency = 0;
    std::vector<std::vector<vn::Point>> subpaths;
};

class Painter {
public:
    Painter(const render::DisplayList& list, const PageState& state, vn::Surface& surface)
        : list_(list), state_(state), s_(surface) {}

    std::expected<void, vn::VarnicError> run() {
        for (std::size_t i = 0; i < list_.prims.size(); ++i) {
            if (auto g = switch_group(i); !g) return g;
            primitive(list_.prims[i], i);
        }
        flush();
        if (open_) {
            if (auto e = s_.end_optional_content(); !e) return e;
            open_.reset();
        }
        return {};
    }

private:
    std::expected<void, vn::VarnicError> switch_group(std::size_t i) {
        std::optional<vn::OcgId> group;
        if (state_.groups != nullptr && !state_.groups->empty() && i < list_.layers.size()) {
            auto it = state_.groups->find(list_.layers[i]);
            if (it != state_.groups->end()) group = it->second;
        }
        if (group == open_) return {};
        flush();
        if (open_) {
            if (auto e = s_.end_optional_content(); !e) return e;
        }
        open_ = group;
        if (group) return s_.start_optional_content(*group);
        return {};
    }

    std::span<const geom::Vec2> source(const DPrim& p) const {
        const std::vector<geom::Vec2>& pts = p.uses_tri_points() ? list_.tri_points : list_.points;
        if (std::uint64_t{p.start} + p.count > pts.size()) return {};
        return std::span(pts).subspan(p.start, p.count);
    }

    void primitive(const DPrim& p, std::size_t i) {
        const std::span<const geom::Vec2> src = source(p);
        for (geom::Vec2 q : src)
            if (!finite(q)) return;
        switch (p.kind) {
            case PrimKind::Picture: return;
            case PrimKind::Stroke:
                if (src.size() >= 2) stroke(p, mapped(src));
                return;
            case PrimKind::Infinite: infinite(p, src); return;
            case PrimKind::Fill:
            case PrimKind::Mask: fill(p, i, src); return;
            case PrimKind::Dot: dot(p, src); return;
        }
    }

    std::vector<geom::Vec2> mapped(std::span<const geom::Vec2> src) const {
        std::vector<geom::Vec2> out;
        out.reserve(src.size());
        for (geom::Vec2 q : src) out.push_back(state_.map.apply(q));
        return out;
    }

    void infinite(const DPrim& p, std::span<const geom::Vec2> src) {
        if (src.size() < 2) return;
        const geom::Vec2 b = state_.map.apply(src[0]);
        const geom::Vec2 e = state_.map.apply({src[0].x + src[1].x, src[0].y + src[1].y});
        auto seg = render::clip::clip_infinite(state_.clip, p.ray, b, {e.x - b.x, e.y - b.y});
        if (!seg) return;
        stroke(p, {seg->first, seg->second});
    }

    void stroke(const DPrim& p, std::vector<geom::Vec2> pts) {
        const float w = static_cast<float>(width_points(p.width));
        std::vector<std::vector<geom::Vec2>> pieces;
        bool all_near = true;
        for (geom::Vec2 q : pts) all_near = all_near && near(q);
        if (all_near) {
            pieces.push_back(std::move(pts));
        } else {
            const geom::Bounds2 rect = state_.clip.is_empty() ? state_.clip : grown(state_.clip, w + 1.0);
            pieces = render::clip::clip_polyline(pts, rect);
        }
        const std::uint8_t t = std::min<std::uint8_t>(p.transparency, 90);
        if (t > 0 || !(run_ && run_->transparency == 0 && same_colour(p) && run_->width == w)) flush();
        for (const auto& piece : pieces) add_piece(p, piece, w, t);
    }

    bool same_colour(const DPrim& p) const {
        const std::uint8_t* c = colour(p);
        return run_->rgb[0] == c[0] && run_->rgb[1] == c[1] && run_->rgb[2] == c[2];
    }
    static const std::uint8_t* colour(const DPrim& p) {
        static constexpr std::uint8_t BLACK[3] = {0, 0, 0};
        return p.foreground ? BLACK : p.rgb;
    }

    void add_piece(const DPrim& p, const std::vector<geom::Vec2>& piece, float w, std::uint8_t t) {
        std::vector<vn::Point> pts;
        pts.reserve(piece.size());
        for (geom::Vec2 q : piece) {
            auto pt = to_point(q);
            if (!pt) return;
            pts.push_back(*pt);
        }
        if (pts.empty()) return;
        bool all_same = true;
        for (const vn::Point& q : pts) all_same = all_same && q == pts.front();
        if (all_same) {
            flush();
            disc(p, pts.front(), w > 0 ? w / 2 : 0.125f);
            return;
        }
        if (!run_) {
            run_.emplace();
            run_->width = w;
            const std::uint8_t* c = colour(p);
            run_->rgb[0] = c[0], run_->rgb[1] = c[1], run_->rgb[2] = c[2];
            run_->transparency = t;
        }
        if (!run_->subpaths.empty() && run_->subpaths.back().size() == 1) run_->subpaths.pop_back();
        run_->subpaths.push_back(std::move(pts));
    }

    void disc(const DPrim& p, vn::Point c, float r) {
        const float k = r * KAPPA;
        vn::Path path;
        path.move_to(c.x + r, c.y)
            .cubic_to(c.x + r, c.y + k, c.x + k, c.y + r, c.x, c.y + r)
            .cubic_to(c.x - k, c.y + r, c.x - r, c.y + k, c.x - r, c.y)
            .cubic_to(c.x - r, c.y - k, c.x - k, c.y - r, c.x, c.y - r)
            .cubic_to(c.x + k, c.y - r, c.x + r, c.y - k, c.x + r, c.y)
            .close();
        paint_fill(p, path);
    }

    void paint_fill(const DPrim& p, const vn::Path& path) {
        s_.set_fill(fill_of(p));
        s_.set_stroke(std::nullopt);
        (void)s_.draw_path(path);
    }

    void fill(const DPrim& p, std::size_t i, std::span<const geom::Vec2> src) {
        flush();
        if (write_text(state_, p, i, s_)) return;
        std::vector<geom::Vec2> tris = mapped(src);
        bool all_near = true;
        for (geom::Vec2 q : tris) all_near = all_near && near(q);
        if (!all_near) tris = render::clip::clip_triangles(tris, state_.clip);
        vn::Path path;
        for (std::size_t k = 0; k + 3 <= tris.size(); k += 3) {
            auto a = to_point(tris[k]), b = to_point(tris[k + 1]), c = to_point(tris[k + 2]);
            if (!a || !b || !c) continue;
            path.move_to(a->x, a->y).line_to(b->x, b->y).line_to(c->x, c->y).close();
        }
        if (path.empty()) return;
        paint_fill(p, path);
    }

    void dot(const DPrim& p, std::span<const geom::Vec2> src) {
        flush();
        if (src.empty()) return;
        const geom::Vec2 c = state_.map.apply(src[0]);
        const double h = std::max(width_points(p.width), 0.5) / 2.0;
        if (auto path = rect_path(c.x - h, c.y - h, c.x + h, c.y + h)) paint_fill(p, *path);
    }

    void flush() {
        if (!run_) return;
        Run r = std::move(*run_);
        run_.reset();
        vn::Path path;
        for (const auto& sub : r.subpaths) {
            path.move_to(sub[0].x, sub[0].y);
            for (std::size_t k = 1; k < sub.size(); ++k) path.line_to(sub[k].x, sub[k].y);
        }
        if (path.empty()) return;
        vn::Stroke st;
        st.paint = vn::Color::rgb8(r.rgb[0], r.rgb[1], r.rgb[2]);
        st.width = r.width;
        st.miter_limit = 10;
        st.cap = vn::LineCap::Round;
        st.join = vn::LineJoin::Round;
        st.opacity = opacity_of(r.transparency);
        s_.set_fill(std::nullopt);
        s_.set_stroke(st);
        (void)s_.draw_path(path);
    }

    const render::DisplayList& list_;
    const PageState& state_;
    vn::Surface& s_;
    std::optional<Run> run_;
    std::optional<vn::OcgId> open_;
};

}  // namespace

double width_points(float width_mm) {
    const double w = static_cast<double>(width_mm) * POINTS_PER_MM;
    if (!(w >= 0.0)) return 0.0;
    return std::min(w, 100.0);
}

std::optional<vn::Path> rect_path(double x0, double y0, double x1, double y1) {
    for (double v : {x0, y0, x1, y1})
        if (!std::isfinite(v) || std::fabs(v) > FAR) return std::nullopt;
    const float a = static_cast<float>(x0), b = static_cast<float>(y0), c = static_cast<float>(x1),
                d = static_cast<float>(y1);
    if (c < a || d < b || !std::isfinite(c - a) || !std::isfinite(d - b)) return std::nullopt;
    vn::Path p;
    p.move_to(a, b).line_to(c, b).line_to(c, d).line_to(a, d).close();
    return p;
}

std::expected<void, vn::VarnicError> draw_primitives(const render::DisplayList& list, const PageState& state,
                                                     vn::Surface& surface) {
    return Painter(list, state, surface).run();
}

}  // namespace quorvane::exporter::pdf
