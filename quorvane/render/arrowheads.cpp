#include "quorvane/render/arrowheads.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "ostrel/base/ascii.hpp"

namespace quorvane::render::dim::arrowheads {

namespace {

using geom::Vec2;

constexpr int CIRCLE_STEPS = 24;

Vec2 unit_or_x(Vec2 d) {
    const double len = std::hypot(d.x, d.y);
    if (!std::isfinite(len) || len == 0.0) return {1.0, 0.0};
    return {d.x / len, d.y / len};
}

Vec2 turned(Vec2 d, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// The frame every shape is built in: `along` points from the body to the tip.
struct Frame {
    Vec2 tip;
    Vec2 along;
    Vec2 across;
    Vec2 at(double back, double side) const { return tip - along * back + across * side; }
};

void triangle(ArrowGeometry& g, Vec2 a, Vec2 b, Vec2 c) { g.triangles.insert(g.triangles.end(), {a, b, c}); }

void quad(ArrowGeometry& g, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    triangle(g, a, b, c);
    triangle(g, a, c, d);
}

std::vector<Vec2> circle(Vec2 centre, double radius) {
    std::vector<Vec2> pts;
    for (int k = 0; k <= CIRCLE_STEPS; ++k) {
        const double a = 2.0 * std::numbers::pi * (k % CIRCLE_STEPS) / CIRCLE_STEPS;
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return pts;
}

void disc(ArrowGeometry& g, Vec2 centre, double radius) {
    const auto rim = circle(centre, radius);
    for (int k = 0; k < CIRCLE_STEPS; ++k) triangle(g, centre, rim[k], rim[k + 1]);
}

void closed_triangle(ArrowGeometry& g, const Frame& f, double size, bool filled) {
    const Vec2 a = f.at(size, size / 6.0), b = f.at(size, -size / 6.0);
    if (filled) triangle(g, f.tip, a, b);
    else g.polylines.push_back({f.tip, a, b, f.tip});
}

void open(ArrowGeometry& g, const Frame& f, double size, double tangent) {
    g.polylines.push_back({f.at(size, size * tangent), f.tip, f.at(size, -size * tangent)});
}

void box(ArrowGeometry& g, const Frame& f, double size, bool filled) {
    const double h = size / 4.0;
    const Vec2 a = f.at(-h, h), b = f.at(h, h), c = f.at(h, -h), d = f.at(-h, -h);
    if (filled) quad(g, a, b, c, d);
    else g.polylines.push_back({a, b, c, d, a});
}

void datum(ArrowGeometry& g, const Frame& f, double size, bool filled) {
    const Vec2 a = f.at(0.0, size / 2.0), b = f.at(0.0, -size / 2.0), apex = f.at(size, 0.0);
    if (filled) triangle(g, a, b, apex);
    else g.polylines.push_back({a, b, apex, a});
}

// A slanted bar through the tip, 45 degrees off the direction.
void tick(ArrowGeometry& g, const Frame& f, double size, double width) {
    const Vec2 along = turned(f.along, std::numbers::pi / 4.0);
    const Vec2 across{-along.y, along.x};
    const Vec2 half = along * (size / 2.0);
    if (width == 0.0) {
        g.polylines.push_back({f.tip - half, f.tip + half});
        return;
    }
    const Vec2 w = across * (width / 2.0);
    quad(g, f.tip - half - w, f.tip + half - w, f.tip + half + w, f.tip - half + w);
}

// An integral sign: an S through the tip, across the direction.
void integral(ArrowGeometry& g, const Frame& f, double size) {
    std::vector<Vec2> pts;
    constexpr int steps = 16;
    for (int k = 0; k <= steps; ++k) {
        const double t = -1.0 + 2.0 * k / steps;
        pts.push_back(f.at(size * 0.25 * std::sin(t * std::numbers::pi), size * 0.5 * t));
    }
    g.polylines.push_back(std::move(pts));
}

struct Alias {
    std::string_view name;
    Arrowhead kind;
};
constexpr std::array<Alias, 10> ALIASES{{{"filled", Arrowhead::ClosedFilled},
                                         {"blank", Arrowhead::ClosedBlank},
                                         {"tick", Arrowhead::ArchTick},
                                         {"architecturaltick", Arrowhead::ArchTick},
                                         {"rightangle", Arrowhead::Open90},
                                         {"originindicator", Arrowhead::Origin},
                                         {"originindicator2", Arrowhead::Origin2},
                                         {"box", Arrowhead::BoxBlank},
                                         {"datumtrianglefilled", Arrowhead::DatumFilled},
                                         {"datumtriangle", Arrowhead::DatumBlank}}};

std::string normalised(std::string_view name) {
    std::size_t i = 0;
    while (i < name.size() && name[i] == '_') ++i;
    std::string out;
    for (; i < name.size(); ++i) {
        const char c = name[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += ostrel::base::ascii_lower(c);
    }
    return out;
}

}  // namespace

std::optional<Arrowhead> find(std::string_view name) {
    const std::string n = normalised(name);
    for (std::size_t k = 0; k < BLOCK_NAMES.size(); ++k)
        if (normalised(BLOCK_NAMES[k]) == n) return static_cast<Arrowhead>(k);
    for (const Alias& a : ALIASES)
        if (a.name == n) return a.kind;
    return std::nullopt;
}

Arrowhead parse(std::string_view name) { return find(name).value_or(Arrowhead::ClosedFilled); }

ArrowGeometry arrowhead(Arrowhead kind, Vec2 point, Vec2 direction, double size) {
    if (!std::isfinite(size)) size = 0.0;
    const Vec2 along = unit_or_x(direction);
    const Frame f{point, along, Vec2{-along.y, along.x}};
    ArrowGeometry g;
    switch (kind) {
        case Arrowhead::ClosedFilled: closed_triangle(g, f, size, true); break;
        case Arrowhead::ClosedBlank: closed_triangle(g, f, size, false); break;
        case Arrowhead::Closed:
            closed_triangle(g, f, size, false);
            g.polylines.push_back({f.at(size, 0.0), f.tip});
            break;
        case Arrowhead::Dot: disc(g, point, 0.25 * size); break;
        case Arrowhead::DotSmall: disc(g, point, 0.125 * size); break;
        case Arrowhead::DotBlank: g.polylines.push_back(circle(point, 0.25 * size)); break;
        case Arrowhead::Oblique: tick(g, f, size, 0.0); break;
        case Arrowhead::ArchTick: tick(g, f, size, 0.125 * size); break;
        case Arrowhead::Open: open(g, f, size, 1.0 / 6.0); break;
        case Arrowhead::Open90: open(g, f, size, 1.0); break;
        case Arrowhead::Open30: open(g, f, size, std::tan(std::numbers::pi / 12.0)); break;
        case Arrowhead::Origin: g.polylines.push_back(circle(point, 0.5 * size)); break;
        case Arrowhead::Origin2:
            g.polylines.push_back(circle(point, 0.5 * size));
            g.polylines.push_back(circle(point, 0.25 * size));
            break;
        case Arrowhead::Small: closed_triangle(g, f, size / 2.0, true); break;
        case Arrowhead::BoxFilled: box(g, f, size, true); break;
        case Arrowhead::BoxBlank: box(g, f, size, false); break;
        case Arrowhead::DatumFilled: datum(g, f, size, true); break;
        case Arrowhead::DatumBlank: datum(g, f, size, false); break;
        case Arrowhead::Integral: integral(g, f, size); break;
        case Arrowhead::None: break;
    }
    return g;
}

}  // namespace quorvane::render::dim::arrowheads
