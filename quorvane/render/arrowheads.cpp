#include "quorvane/render/arrowheads.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::render::dim::arrowheads {

namespace {

using geom::Vec2;

constexpr int CIRCLE_STEPS = 24;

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
    name = ostrel::base::trim_unicode(name);
    std::size_t i = 0;
    while (i < name.size() && name[i] == '_') ++i;
    std::string out;
    for (; i < name.size(); ++i) {
        const char c = name[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += ostrel::base::ascii_lower(c);
    }
    return out;
}

Vec2 angle_point(Vec2 at, double rho, int i) {
    const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / CIRCLE_STEPS;
    return at + Vec2{std::cos(a), std::sin(a)} * rho;
}

std::vector<Vec2> circle(Vec2 at, double rho) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= CIRCLE_STEPS; ++i) pts.push_back(angle_point(at, rho, i));
    return pts;
}

void disc(ArrowGeom& g, Vec2 at, double rho) {
    for (int i = 0; i < CIRCLE_STEPS; ++i) g.fills.insert(g.fills.end(), {at, angle_point(at, rho, i), angle_point(at, rho, i + 1)});
}

// The unit vector across the line for the marks drawn across it, leaning the
// same way at both ends of a line whichever way it points.
Vec2 across_unit(Vec2 d) {
    Vec2 v{d.x - d.y, d.x + d.y};
    if (v.x < -1e-12 || (std::abs(v.x) <= 1e-12 && v.y < 0.0)) v = v * -1.0;
    const double len = std::hypot(v.x, v.y);
    return len > 1e-9 ? v / len : Vec2{0.0, 0.0};
}

void open(ArrowGeom& g, Vec2 at, Vec2 d, Vec2 n, double s, double c, double sn) {
    g.lines.push_back({at - (d * c + n * sn) * s, at, at - (d * c - n * sn) * s});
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

double setback(Arrowhead kind, double size) {
    switch (kind) {
        case Arrowhead::ClosedBlank:
        case Arrowhead::DatumBlank: return size;
        case Arrowhead::DotBlank:
        case Arrowhead::BoxBlank: return size * 0.25;
        case Arrowhead::Origin:
        case Arrowhead::Origin2: return size * 0.5;
        default: return 0.0;
    }
}

ArrowGeom arrowhead(Arrowhead kind, Vec2 at, Vec2 d, double size) {
    if ((d.x == 0.0 && d.y == 0.0) || !std::isfinite(d.x) || !std::isfinite(d.y)) d = {1.0, 0.0};
    const double s = std::isfinite(size) ? std::abs(size) : 0.0;
    const Vec2 n{-d.y, d.x}, b = at - d * s;
    const Vec2 u = across_unit(d), m{-u.y, u.x};
    const Vec2 A = at - d * (s / 4) - n * (s / 4), B = at + d * (s / 4) - n * (s / 4), C = at + d * (s / 4) + n * (s / 4),
               D = at - d * (s / 4) + n * (s / 4);
    ArrowGeom g;
    switch (kind) {
        case Arrowhead::ClosedFilled: g.fills = {at, b + n * (s / 6), b - n * (s / 6)}; break;
        case Arrowhead::ClosedBlank: g.lines.push_back({at, b + n * (s / 6), b - n * (s / 6), at}); break;
        case Arrowhead::Closed:
            g.lines.push_back({at, b + n * (s / 6), b - n * (s / 6), at});
            g.lines.push_back({b, at});
            break;
        case Arrowhead::Dot: disc(g, at, s / 4); break;
        case Arrowhead::DotSmall: disc(g, at, s / 8); break;
        case Arrowhead::DotBlank: g.lines.push_back(circle(at, s / 4)); break;
        case Arrowhead::Oblique: g.lines.push_back({at - u * (s / 2), at + u * (s / 2)}); break;
        case Arrowhead::ArchTick: {
            const Vec2 P = at - u * (s / 2), Q = at + u * (s / 2), w = m * (s / 16);
            g.fills = {P - w, Q - w, Q + w, P - w, Q + w, P + w};
            break;
        }
        case Arrowhead::Open: open(g, at, d, n, s, 0.9863939238321437, 0.1643989873053573); break;
        case Arrowhead::Open90: g.lines.push_back({at - (d + n) * (s / 2), at, at - (d - n) * (s / 2)}); break;
        case Arrowhead::Open30: open(g, at, d, n, s, 0.9659258262890683, 0.25881904510252074); break;
        case Arrowhead::Origin: g.lines.push_back(circle(at, s / 2)); break;
        case Arrowhead::Origin2:
            g.lines.push_back(circle(at, s / 2));
            g.lines.push_back(circle(at, s / 4));
            break;
        case Arrowhead::Small: g.fills = {at, at - d * (s / 2) + n * (s / 12), at - d * (s / 2) - n * (s / 12)}; break;
        case Arrowhead::BoxFilled: g.fills = {A, B, C, A, C, D}; break;
        case Arrowhead::BoxBlank: g.lines.push_back({A, B, C, D, A}); break;
        case Arrowhead::DatumFilled: g.fills = {at + n * (s / 2), at - n * (s / 2), at - d * s}; break;
        case Arrowhead::DatumBlank: g.lines.push_back({at + n * (s / 2), at - n * (s / 2), at - d * s, at + n * (s / 2)}); break;
        case Arrowhead::Integral: {
            std::vector<Vec2> pts;
            for (int i = -8; i <= 8; ++i) {
                const double t = i / 8.0;
                pts.push_back(at + u * (t * s / 2) + m * (0.12 * s * std::sin(std::numbers::pi * t)));
            }
            g.lines.push_back(std::move(pts));
            break;
        }
        case Arrowhead::None: break;
    }
    return g;
}

}  // namespace quorvane::render::dim::arrowheads
