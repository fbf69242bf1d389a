#include "quorvane/render/tolerance_frame.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/curve.hpp"
#include "quorvane/render/dim_draw.hpp"
#include "quorvane/render/dim_math.hpp"

namespace quorvane::render::tolerance {

namespace {

using geom::Vec2;
using doc::gdt::GdtPrim;

constexpr std::size_t MAX_SEGMENTS = 4096;

const doc::DimStyle& style_of(const doc::Drawing& d, const doc::Tolerance& t) {
    static const doc::DimStyle standard{};
    const doc::DimStyle* s = d.dim_style(t.style);
    return s != nullptr ? *s : standard;
}

double frame_angle(const doc::Tolerance& t) {
    const Vec2 dir{t.dir.x, t.dir.y};
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !(dim::math::length(dir) > 1e-12)) return 0.0;
    return dim::math::angle_of(dir);
}

std::vector<Vec2> circle_points(double radius, Vec2 c, double tolerance) {
    const double r = std::abs(radius);
    std::size_t n = 1;
    if (r > 1e-9 && std::isfinite(r)) {
        const double tol = std::max(tolerance, r * 1e-6);
        const double phi = std::acos(std::clamp(1.0 - std::min(r, tol) / r, -1.0, 1.0));
        n = 2 * phi > 1e-6 ? static_cast<std::size_t>(std::min(std::ceil(2 * std::numbers::pi / (2 * phi)), 4096.0))
                           : MAX_SEGMENTS;
        n = std::clamp<std::size_t>(n, 1, MAX_SEGMENTS);
    }
    std::vector<Vec2> out;
    out.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        const double a = 2 * std::numbers::pi * static_cast<double>(i % n) / static_cast<double>(n);
        out.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return out;
}

}  // namespace

doc::gdt::GdtLayout tolerance_in(const doc::Drawing& d, const doc::Tolerance& t) {
    const dim::DimText font = dim_draw::dim_text_of(d, style_of(d, t).text_style);
    const auto [height, gap] = t.text_size(d);
    const auto measure = [&font](std::string_view text, double h) {
        return fonts::layout(font.font, text, h, font.width_factor, 0.0).width;
    };
    return doc::gdt::layout_frame(t.text, measure, t.insert.x, t.insert.y, frame_angle(t), height, gap);
}

std::vector<Vec2> gdt_points(const GdtPrim& p, double tolerance) {
    if (const auto* pl = std::get_if<GdtPrim::Polyline>(&p)) return pl->points;
    if (const auto* c = std::get_if<GdtPrim::Circle>(&p)) return circle_points(c->radius, c->centre, tolerance);
    if (const auto* a = std::get_if<GdtPrim::Arc>(&p)) {
        std::vector<Vec2> out;
        geom::Arc{a->centre, std::abs(a->radius), dim::math::normalised(a->start), dim::math::normalised(a->end)}
            .tessellate(tolerance, out);
        return out;
    }
    const auto& tri = std::get<GdtPrim::Triangle>(p);
    return {tri.corners.begin(), tri.corners.end()};
}

void draw(Builder& b, const Ctx& ctx, const doc::Common& common, const doc::Tolerance& t, float lineweight,
          double tolerance) {
    const doc::Drawing& d = *ctx.drawing;
    const doc::DimStyle& style = style_of(d, t);
    const Ink frame = dim_draw::style_ink(ctx, common, style.dim_line_color);
    const Ink text_ink = dim_draw::style_ink(ctx, common, style.text_color);
    const doc::gdt::GdtLayout layout = tolerance_in(d, t);
    for (const GdtPrim& p : layout.lines) b.polyline(ctx, frame, gdt_points(p, tolerance), lineweight);
    if (!b.options->texts) return;
    for (const GdtPrim& p : layout.symbols) {
        const std::vector<Vec2> pts = gdt_points(p, tolerance);
        if (std::holds_alternative<GdtPrim::Triangle>(p)) b.tris_at(ctx.handle, text_ink, pts, ctx.xform);
        else b.polyline(ctx, text_ink, pts, lineweight);
    }
    const dim::DimText font = dim_draw::dim_text_of(d, style.text_style);
    for (const doc::gdt::GdtText& text : layout.texts) {
        fonts::TextParams p;
        p.insert = text.pos;
        p.height = text.height;
        p.rotation = text.angle;
        p.width_factor = font.width_factor;
        p.oblique = font.oblique;
        b.shaped(ctx, text_ink, fonts::place(font.font, text.text, p).shaped, lineweight);
    }
}

}  // namespace quorvane::render::tolerance
