#include "quorvane/render/raster_clip.hpp"

#include <cmath>

namespace quorvane::render::raster {

namespace {

using geom::Vec2;

bool inside_all(std::span<const Vec2> pts, const Guard& g) {
    for (const Vec2 p : pts)
        if (!(p.x >= g.x0 && p.x <= g.x1 && p.y >= g.y0 && p.y <= g.y1)) return false;
    return true;
}

}  // namespace

bool clip_segment(Vec2& a, Vec2& b, const Guard& g) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - g.x0, g.x1 - a.x, a.y - g.y0, g.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const Vec2 start{a.x + t0 * dx, a.y + t0 * dy};
    b = {a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    return true;
}

std::size_t add_polyline(cairo_t* cr, std::span<const Vec2> pts, const Guard& g) {
    if (pts.size() < 2) return 0;
    if (inside_all(pts, g)) {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        return 1;
    }
    std::size_t runs = 0;
    bool open = false;
    Vec2 last{NAN, NAN};
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Vec2 a = pts[i - 1], b = pts[i];
        if (!clip_segment(a, b, g)) {
            open = false;
            continue;
        }
        if (!open || a.x != last.x || a.y != last.y) {
            cairo_move_to(cr, a.x, a.y);
            ++runs;
        }
        cairo_line_to(cr, b.x, b.y);
        last = b;
        open = true;
    }
    return runs;
}

std::vector<Vec2> clip_polygon(std::span<const Vec2> poly, const Guard& g) {
    std::vector<Vec2> cur(poly.begin(), poly.end()), next;
    auto cut = [&](auto inside, auto cross) {
        next.clear();
        for (std::size_t i = 0; i < cur.size(); ++i) {
            const Vec2 a = cur[i], b = cur[(i + 1) % cur.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) next.push_back(a);
            if (ia != ib) next.push_back(cross(a, b));
        }
        cur.swap(next);
    };
    auto at_x = [](double x) {
        return [x](Vec2 a, Vec2 b) { return Vec2{x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x)}; };
    };
    auto at_y = [](double y) {
        return [y](Vec2 a, Vec2 b) { return Vec2{a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y}; };
    };
    cut([&](Vec2 p) { return p.x >= g.x0; }, at_x(g.x0));
    cut([&](Vec2 p) { return p.x <= g.x1; }, at_x(g.x1));
    cut([&](Vec2 p) { return p.y >= g.y0; }, at_y(g.y0));
    cut([&](Vec2 p) { return p.y <= g.y1; }, at_y(g.y1));
    return cur;
}

bool add_polygon(cairo_t* cr, std::span<const Vec2> poly, const Guard& g) {
    for (const Vec2 p : poly)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    std::vector<Vec2> cut;
    if (!inside_all(poly, g)) {
        cut = clip_polygon(poly, g);
        poly = cut;
    }
    if (poly.size() < 3) return false;
    cairo_move_to(cr, poly[0].x, poly[0].y);
    for (std::size_t i = 1; i < poly.size(); ++i) cairo_line_to(cr, poly[i].x, poly[i].y);
    cairo_close_path(cr);
    return true;
}

}  // namespace quorvane::render::raster
