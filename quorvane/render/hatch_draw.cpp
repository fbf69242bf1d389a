#include <algorithm>
#include <cmath>
#include <string_view>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/render/fill.hpp"
#include "quorvane/render/hatch.hpp"
#include "quorvane/render/stretch.hpp"

namespace quorvane::render::hatch {

namespace {

using geom::Vec2;

double half_pixel(const Builder& b, const Ctx& ctx) {
    const double sigma = largest_stretch(ctx.xform);
    if (!std::isfinite(sigma) || !(sigma > 1e-12)) return 0.0;
    return b.options->pixel_size * 0.5 / sigma;
}

// Whether the pattern's lines would be closer than half a pixel h, so that they are
// better drawn as a fill.
bool dense(const doc::Drawing& drawing, const doc::Hatch& hatch, double h) {
    const double g = hatch.scale > 1e-9 && std::isfinite(hatch.scale) ? hatch.scale : 1.0;
    double sum = 0.0;
    for (const doc::PatternLine& line : lines_of(drawing, hatch)) {
        const double spacing = std::fabs(line.delta[1] * g);
        if (spacing == 0.0 || !std::isfinite(spacing)) continue;
        double f = 1.0;
        if (!line.dashes.empty()) {
            double c = 0.0, e = 0.0, t = 0.0;
            for (const double d : line.dashes) {
                const double gd = g * d;
                c += std::fabs(gd);
                if (d >= 0.0) e += std::max(gd, h);
                else t = std::max(t, std::fabs(gd));
            }
            f = e > 0.0 && c < 2.0 * h ? 1.0 : c > 0.0 ? std::min(e / c, 1.0) : 0.0;
            if (spacing < h && e > 0.0 && (f >= 1.0 || t < h)) return true;
        } else if (spacing < h) {
            return true;
        }
        sum += f * h / spacing;
    }
    return std::isfinite(sum) && sum >= 2.0;
}

std::uint8_t channel(double v) {
    const double r = std::round(v);
    return static_cast<std::uint8_t>(std::isnan(r) ? 0.0 : std::clamp(r, 0.0, 255.0));
}

color::Rgb mix(color::Rgb a, color::Rgb b, double t) {
    return {channel(a.r + t * (b.r - a.r)), channel(a.g + t * (b.g - a.g)), channel(a.b + t * (b.b - a.b))};
}

enum class Shape { Linear, Cylinder, Curved, Spherical, Hemispherical };

struct GradientKind {
    Shape shape = Shape::Linear;
    bool inverted = false;
};

GradientKind kind_of(std::string_view name) {
    std::string n = ostrel::base::to_ascii_upper(ostrel::base::trim_unicode(name));
    GradientKind k;
    if (n.starts_with("INV")) {
        k.inverted = true;
        n.erase(0, 3);
    }
    if (n == "CYLINDER") k.shape = Shape::Cylinder;
    else if (n == "CURVED") k.shape = Shape::Curved;
    else if (n == "SPHERICAL") k.shape = Shape::Spherical;
    else if (n == "HEMISPHERICAL") k.shape = Shape::Hemispherical;
    return k;
}

// Triangles split at their longest edges until no edge is longer than `longest`, or
// until there are too many of them.
std::vector<Vec2> subdivide(const std::vector<Vec2>& tris, double longest) {
    std::vector<std::array<Vec2, 3>> stack, done;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) stack.push_back({tris[i], tris[i + 1], tris[i + 2]});
    bool splitting = true;
    while (!stack.empty()) {
        std::array<Vec2, 3> t = stack.back();
        stack.pop_back();
        std::size_t e = 0;
        double len = -1.0;
        for (std::size_t i = 0; i < 3; ++i) {
            const Vec2 a = t[i], b = t[(i + 1) % 3];
            const double l = std::hypot(b.x - a.x, b.y - a.y);
            if (l > len) len = l, e = i;
        }
        if (splitting && done.size() + stack.size() > 200'000) splitting = false;
        if (!splitting || !(len > longest)) {
            done.push_back(t);
            continue;
        }
        const Vec2 a = t[e], b = t[(e + 1) % 3], c = t[(e + 2) % 3];
        const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        stack.push_back({a, mid, c});
        stack.push_back({mid, b, c});
    }
    std::vector<Vec2> out;
    out.reserve(done.size() * 3);
    for (const auto& t : done) out.insert(out.end(), t.begin(), t.end());
    return out;
}

void gradient(Builder& b, const Ctx& ctx, const doc::Gradient& g, const color::Color& layer,
              const std::vector<Vec2>& tris) {
    const Ink i1 = ink(g.color1, layer, ctx.block_color);
    const Ink i2 = ink(g.color2, layer, ctx.block_color);
    const bool fg = i1.aci == 7 && i2.aci == 7;
    Ink mean{fg, mix(i1.rgb, i2.rgb, 0.5), i2.aci};
    b.tris_at(ctx.handle, mean, tris, ctx.xform);

    const GradientKind kind = kind_of(g.name);
    const double th = std::isfinite(g.angle) ? g.angle : 0.0;
    const double ct = std::cos(th), st = std::sin(th);
    auto axes = [&](Vec2 p) { return Vec2{p.x * ct + p.y * st, -p.x * st + p.y * ct}; };
    double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
    for (const Vec2 p : tris) {
        const Vec2 q = axes(p);
        u0 = std::fmin(u0, q.x), u1 = std::fmax(u1, q.x), v0 = std::fmin(v0, q.y), v1 = std::fmax(v1, q.y);
    }
    const double extent = std::max(u1 - u0, v1 - v0);
    if (tris.size() < 3 || !std::isfinite(extent) || !(extent > 1e-12)) return;
    const double c = g.centered ? 0.5 : 0.3;
    const double cu = u0 + (u1 - u0) * c;
    const double cv = kind.shape == Shape::Hemispherical ? v0 : v0 + (v1 - v0) * (g.centered ? 0.5 : 0.7);
    const double lo = std::max(cu - u0, 1e-12), hi = std::max(u1 - cu, 1e-12);
    const double radius = std::max({cu - u0, u1 - cu, cv - v0, v1 - cv, 1e-12});

    std::array<std::vector<Vec2>, BANDS> bands;
    const std::vector<Vec2> fine = subdivide(tris, extent / 64.0);
    for (std::size_t i = 0; i + 2 < fine.size(); i += 3) {
        const Vec2 q = axes({(fine[i].x + fine[i + 1].x + fine[i + 2].x) / 3, (fine[i].y + fine[i + 1].y + fine[i + 2].y) / 3});
        const double t = q.x < cu ? 0.5 * (q.x - u0) / lo : 0.5 + 0.5 * (q.x - cu) / hi;
        double o = t;
        switch (kind.shape) {
            case Shape::Linear: break;
            case Shape::Cylinder: o = 1.0 - 2.0 * std::fabs(t - 0.5); break;
            case Shape::Curved: o = 1.0 - std::pow(1.0 - std::clamp(t, 0.0, 1.0), 2.0); break;
            case Shape::Spherical:
            case Shape::Hemispherical: o = 1.0 - std::hypot(q.x - cu, q.y - cv) / radius; break;
        }
        o = std::isfinite(o) ? std::clamp(o, 0.0, 1.0) : 0.0;
        if (kind.inverted) o = 1.0 - o;
        const int band = std::clamp(static_cast<int>(std::round(63.0 * o)), 0, BANDS - 1);
        bands[band].insert(bands[band].end(), {fine[i], fine[i + 1], fine[i + 2]});
    }
    for (int m = 0; m < BANDS; ++m) {
        const double t = m / 63.0;
        const Ink band{fg, mix(i1.rgb, i2.rgb, t), t < 0.5 ? i1.aci : i2.aci};
        b.tris_at(ctx.handle, band, bands[m], ctx.xform);
    }
}

std::optional<geom::Bounds2> window_in_hatch(const Builder& b, const Ctx& ctx) {
    if (!b.options->window) return std::nullopt;
    const double det = ctx.xform.det();
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return std::nullopt;
    const auto inv = ctx.xform.inverse();
    if (!inv) return std::nullopt;
    const geom::Bounds2& w = *b.options->window;
    geom::Bounds2 out;
    for (const Vec2 c : {w.min, Vec2{w.max.x, w.min.y}, w.max, Vec2{w.min.x, w.max.y}}) out.extend(inv->apply(c));
    return out;
}

}  // namespace

void draw(Builder& b, const Ctx& ctx, const doc::Entity& entity, const doc::Hatch& hatch, const Ink& entity_ink,
          float lineweight, double tolerance) {
    const doc::Drawing& drawing = *ctx.drawing;
    const std::vector<Polygon> polys = fill_loops(hatch, tolerance);
    const std::string_view layer_name =
        entity.common.layer == "0" && ctx.block_layer ? std::string_view(*ctx.block_layer) : entity.common.layer;
    const color::Color layer = ctx.layer_color(layer_name).value_or(color::Color::index(7));
    const double h = half_pixel(b, ctx);
    const bool fills = b.options->fills;
    const bool is_dense = fills && std::isfinite(h) && h > 0.0 && dense(drawing, hatch, h);
    const bool filled =
        hatch.solid || ostrel::base::equals_ascii_nocase(hatch.pattern, "SOLID") || is_dense || hatch.gradient;
    auto triangles = [&] {
        const fill::Triangulation t = fill::triangulate_evenodd(polys);
        if (t.truncated) b.list.truncated = true;
        return t.triangles;
    };
    if (filled) {
        if (!fills) return;
        const std::vector<Vec2> tris = triangles();
        if (hatch.gradient) return gradient(b, ctx, *hatch.gradient, layer, tris);
        return b.tris_at(ctx.handle, entity_ink, tris, ctx.xform);
    }
    if (hatch.background && fills) b.tris_at(ctx.handle, ink(*hatch.background, layer, ctx.block_color), triangles(), ctx.xform);
    Sweep sweep;
    sweep.window = window_in_hatch(b, ctx);
    sweep.min_length = h;
    sweep.cancel = b.options->cancel.get();
    for (const auto& piece : pattern_lines_within(drawing, hatch, polys, sweep)) {
        if (piece.size() == 1) b.point(ctx, entity_ink, piece[0]);
        else b.polyline(ctx, entity_ink, piece, lineweight);
    }
}

}  // namespace quorvane::render::hatch
