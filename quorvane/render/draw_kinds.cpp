#include "quorvane/render/draw_kinds.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/ole_frame.hpp"
#include "quorvane/render/arrowheads.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/fill.hpp"
#include "quorvane/render/plotstyle.hpp"
#include "quorvane/render/props.hpp"
#include "quorvane/render/wide.hpp"

namespace quorvane::render::draw {

namespace {

using geom::Vec2;

constexpr int MAX_CIRCLE_STEPS = 4096;

std::vector<Vec2> circle_points(Vec2 m, double r, double tol) {
    const double rho = std::abs(r);
    int n = 1;
    if (std::isfinite(r) && rho > 1e-9) {
        const double arg = std::clamp(1.0 - std::min(rho, std::max(tol, rho * 1e-6)) / rho, -1.0, 1.0);
        const double alpha = 2.0 * std::acos(arg);
        n = alpha <= 1e-6 ? MAX_CIRCLE_STEPS
                          : std::clamp(static_cast<int>(std::ceil(2.0 * std::numbers::pi / alpha)), 1, MAX_CIRCLE_STEPS);
    }
    std::vector<Vec2> pts(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        pts[static_cast<std::size_t>(i)] = m + Vec2{std::cos(a), std::sin(a)} * r;
    }
    return pts;
}

void prim(const EntityPen& p, const doc::Prim& pr) {
    std::vector<Vec2> pts;
    if (const auto* s = std::get_if<doc::Prim::Seg>(&pr.kind)) {
        s->seg.tessellate(p.tol, pts);
        p.stroke(pts);
    } else if (const auto* c = std::get_if<doc::Prim::Circle>(&pr.kind)) {
        p.stroke(circle_points(c->center, c->radius, p.tol));
    } else if (const auto* el = std::get_if<doc::Prim::Ellipse>(&pr.kind)) {
        el->ellipse.tessellate(p.tol, pts);
        p.stroke(pts);
    } else if (const auto* sp = std::get_if<doc::Prim::Spline>(&pr.kind)) {
        p.stroke(sp->spline.tessellate(p.tol));
    } else if (const auto* pt = std::get_if<doc::Prim::Point>(&pr.kind)) {
        p.b.point(p.ctx, p.ink, pt->p);
    } else if (const auto* rl = std::get_if<doc::Prim::RayLine>(&pr.kind)) {
        p.b.infinite(p.ctx, p.ink, rl->ray, rl->base, rl->dir);
    } else if (const auto* poly = std::get_if<doc::Prim::Polygon>(&pr.kind)) {
        const fill::Triangulation t = fill::triangulate_evenodd({poly->points});
        if (t.truncated) p.b.list.truncated = true;
        p.tris(t.triangles);
    }
}

// PDSIZE as a number: 0 when missing, a point, unparsable or not finite.
double point_size_setting(const doc::Drawing& d) {
    const std::optional<double> v = props::header_f64(d, "PDSIZE");
    return v && std::isfinite(*v) ? *v : 0.0;
}

std::vector<Vec2> centre_line(const doc::LwPolyline& lw, double tol) {
    std::size_t budget = MAX_FLATTENED_POINTS;
    return lw.outline().tessellate_within(budget, tol);
}

bool is_wide(const doc::LwPolyline& lw) {
    if (lw.const_width > 0.0) return true;
    return std::any_of(lw.vertices.begin(), lw.vertices.end(),
                       [](const geom::PolyVertex& v) { return v.start_width > 0.0 || v.end_width > 0.0; });
}

void wide_dashed(const EntityPen& p, const doc::LwPolyline& lw, bool outline) {
    const wide::WideDashes w = wide::dashed(lw, *p.linetype, p.tol, p.lt_scale, p.pixel);
    if (w.truncated) p.b.list.truncated = true;
    p.tris(w.triangles);
    if (outline) {
        for (const linetype::Piece& spine : w.spines) {
            if (spine.size() < 2 || !p.b.charge(spine.size())) continue;
            const Ink ink = p.b.styler != nullptr ? p.b.styler->apply(p.ink, p.b.style_index, false, 0.0f).ink : p.ink;
            p.b.push_polyline(p.ctx, ink, spine, 0.0f);
        }
    }
    for (const linetype::Piece& d : w.dots) {
        if (d.size() == 1) p.b.point(p.ctx, p.ink, d[0]);
        else p.line(d);
    }
}

}  // namespace

bool fills_on(const Builder& b, const doc::Drawing& d) {
    return b.options->fills && d.header.integer("FILLMODE").value_or(1) != 0;
}

bool EntityPen::fills() const { return fills_on(b, *ctx.drawing); }

void generic(const EntityPen& p, const doc::Entity& e) {
    for (const doc::Prim& pr : e.kind.prims()) prim(p, pr);
}

void point(const EntityPen& p, const doc::Point& pt) {
    const doc::Drawing& d = *p.ctx.drawing;
    const double setting = point_size_setting(d);
    const double reference = p.b.options->point_reference / view_scale(p.ctx);
    const double size = setting > 0.0 ? setting : reference * (setting < 0.0 ? std::abs(setting) : 5.0) / 100.0;
    const double h = size / 2.0;
    const std::int64_t mode = props::header_i64(d, "PDMODE").value_or(0);
    const std::int64_t figure = mode & 31;
    const Vec2 at = pt.p.xy();
    if (!(std::isfinite(h) && h > 0.0)) {
        if (figure != 1) p.b.point(p.ctx, p.ink, at);
        return;
    }
    const double angle = std::isfinite(pt.angle) ? pt.angle : 0.0;
    const Vec2 ux{std::cos(angle), std::sin(angle)}, uy{-ux.y, ux.x};
    auto place = [&](double x, double y) { return at + ux * x + uy * y; };
    if (figure == 0 || figure >= 5) p.b.point(p.ctx, p.ink, at);
    if (figure == 2) {
        p.line(std::array{place(-h, 0), place(h, 0)});
        p.line(std::array{place(0, -h), place(0, h)});
    } else if (figure == 3) {
        p.line(std::array{place(-h, -h), place(h, h)});
        p.line(std::array{place(-h, h), place(h, -h)});
    } else if (figure == 4) {
        p.line(std::array{place(0, 0), place(0, h)});
    }
    if (mode & 32) {
        std::vector<Vec2> ring;
        geom::Circle{at, h}.tessellate(std::max(p.tol, h * 1e-4), ring);
        p.line(ring);
    }
    if (mode & 64) p.line(std::array{place(-h, -h), place(h, -h), place(h, h), place(-h, h), place(-h, -h)});
}

void lwpolyline(const EntityPen& p, const doc::LwPolyline& lw) {
    const bool dashed = p.linetype && p.b.options->linetypes;
    if (!is_wide(lw)) {
        if (dashed && !lw.plinegen) {
            for (const geom::Segment& s : lw.outline().segments()) {
                std::vector<Vec2> pts;
                s.tessellate(p.tol, pts);
                p.stroke(pts);
            }
            return;
        }
        return p.stroke(centre_line(lw, p.tol));
    }
    if (!p.fills()) return p.stroke(centre_line(lw, p.tol));
    const bool outline = !p.b.plotting && p.b.options->pixel_size > 0.0 && p.b.transparency == 0;
    if (dashed) return wide_dashed(p, lw, outline);
    p.tris(fill::wide_polyline(lw, p.tol));
    if (outline) p.b.hairline(p.ctx, p.ink, centre_line(lw, p.tol));
}

void leader(const EntityPen& p, const doc::Leader& l) {
    std::vector<Vec2> pts;
    for (const geom::Vec3& v : l.vertices) pts.push_back(v.xy());
    p.stroke(pts);
    if (pts.size() < 2 || !l.arrow) return;
    const doc::DimStyle* style = p.ctx.drawing->dim_style(l.style);
    const double size = (style != nullptr ? style->arrow_size : 0.18) * leader_scale(*p.ctx.drawing, style);
    const auto kind = dim::arrowheads::parse(style != nullptr ? style->leader_arrow_block : "");
    const dim::arrowheads::ArrowGeom g = dim::arrowheads::arrowhead(kind, pts[0], (pts[0] - pts[1]).normalized(), size);
    for (const auto& line : g.lines) p.line(line);
    p.tris(g.fills);
}

void mleader(const EntityPen& p, const doc::Entity& e, const doc::MLeader& ml) {
    const std::vector<std::vector<Vec2>> paths = ml.leader_paths();
    for (const std::vector<Vec2>& path : paths) {
        p.line(path);
        if (path.size() < 2) continue;
        const Vec2 d = (path[0] - path[1]).normalized(), n{-d.y, d.x};
        const double a = ml.arrow_size;
        p.tris(std::array{path[0], path[0] - d * a + n * (a / 6), path[0] - d * a - n * (a / 6)});
    }
    const Vec2 landing = ml.landing.xy();
    auto landing_line = [&](double towards_x) {
        const double dx = towards_x < landing.x ? -ml.dogleg : ml.dogleg;
        p.line(std::array{landing, landing + Vec2{dx, 0.0}});
    };
    if (ml.text) {
        landing_line(ml.text->insert.x);
        mtext(p, *ml.text);
    }
    if (ml.block) {
        if (ml.dogleg > 0.0 && !paths.empty()) landing_line(ml.block->insert.x);
        blocks::insert(p.b, p.ctx, e.common, *ml.block, p.ink);
    }
}

void solid(const EntityPen& p, const doc::Solid& s) {
    const Vec2 p1 = s.corners[0].xy(), p2 = s.corners[1].xy(), p3 = s.corners[2].xy(), p4 = s.corners[3].xy();
    if (p.fills()) return p.tris(std::array{p1, p2, p4, p1, p4, p3});
    p.line(std::array{p1, p2, p4, p3, p1});
}

void image(const EntityPen& p, const doc::Image& img) {
    const Vec2 c0 = img.insert.xy(), c1 = c0 + img.u.xy() * img.size.x, c2 = c1 + img.v.xy() * img.size.y,
               c3 = c0 + img.v.xy() * img.size.y;
    const auto* raster = (img.display & 1) != 0 ? p.ctx.drawing->rasters.get(img.path) : nullptr;
    if (raster != nullptr) {
        p.b.image(p.ctx, p.ink, img, *raster);
        return p.line(std::array{c0, c1, c2, c3, c0});
    }
    p.line(std::array{c0, c1, c2, c3, c0});
    p.line(std::array{c0, c2});
    p.line(std::array{c1, c3});
}

void wipeout(const EntityPen& p, const doc::Wipeout& w) {
    if (p.b.options->fills) {
        const std::size_t before = p.b.list.prims.size();
        const fill::Triangulation t = fill::triangulate_evenodd({w.boundary});
        if (t.truncated) p.b.list.truncated = true;
        p.tris(t.triangles);
        if (p.b.list.prims.size() > before) p.b.list.prims[before].kind = PrimKind::Mask;
    }
    const std::int64_t frame = props::header_i64(*p.ctx.drawing, "WIPEOUTFRAME").value_or(1);
    if (frame == 0 || (frame == 2 && p.b.plotting)) return;
    p.line(w.closed_boundary());
}

void unknown(const EntityPen& p, const doc::Unknown& u) {
    const auto c = doc::ole_corner_groups(u.tags);
    if (!c) return;
    const double x0 = (*c)[0].value, y0 = (*c)[1].value, x1 = (*c)[2].value, y1 = (*c)[3].value;
    p.line(std::array<Vec2, 5>{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}});
}

}  // namespace quorvane::render::draw
