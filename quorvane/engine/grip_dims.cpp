#include "quorvane/engine/grip_dims.hpp"

#include <cmath>
#include <limits>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::engine::grip_dims {
namespace {

using geom::Vec2;

double len(Vec2 v) { return std::hypot(v.x, v.y); }
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
Vec2 perp(Vec2 v) { return {-v.y, v.x}; }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The neighbours of polyline vertex t joined to it by straight segments.
std::vector<Vec2> polyline_anchors(const doc::LwPolyline& p, std::size_t t) {
    std::vector<Vec2> out;
    const std::size_t n = p.vertices.size();
    if (t >= n) return out;
    const bool wraps = p.closed && n > 2;
    auto straight = [&](std::size_t from) { return std::fabs(p.vertices[from].bulge) < 1e-12; };
    if (t > 0 && straight(t - 1)) out.push_back(p.vertices[t - 1].p);
    else if (t == 0 && wraps && straight(n - 1)) out.push_back(p.vertices[n - 1].p);
    if (t + 1 < n && straight(t)) out.push_back(p.vertices[t + 1].p);
    else if (t + 1 == n && wraps && straight(t)) out.push_back(p.vertices[0].p);
    return out;
}

std::vector<GripDim> chosen(std::vector<GripDim> all, const Settings& st) {
    if (st.dyndivis == 0) all.resize(std::min<std::size_t>(all.size(), 1));
    else if (st.dyndivis == 1) all.resize(std::min<std::size_t>(all.size(), 2));
    else
        std::erase_if(all, [&](const GripDim& d) { return (st.dyndigrip & (1u << static_cast<unsigned>(d.kind))) == 0; });
    return all;
}

std::optional<Locus> locus_of(const GripDim& d, double typed) {
    switch (d.kind) {
        case Kind::Length:
        case Kind::Radius:
        case Kind::LengthChange: {
            const double r = d.kind == Kind::LengthChange ? d.value + typed : typed;
            if (!std::isfinite(r) || !(r > 1e-12)) return std::nullopt;
            return Locus{Circle{d.point, r}};
        }
        case Kind::Angle:
        case Kind::AngleChange: {
            const double a = d.kind == Kind::AngleChange ? d.value + typed : typed;
            if (!std::isfinite(a)) return std::nullopt;
            return Locus{Ray{d.point, {std::cos(a), std::sin(a)}}};
        }
    }
    return std::nullopt;
}

Vec2 on_locus(const Locus& l, Vec2 cursor) {
    if (const auto* r = std::get_if<Ray>(&l.shape)) return r->origin + r->direction * std::max(0.0, dot(cursor - r->origin, r->direction));
    const auto& c = std::get<Circle>(l.shape);
    const Vec2 v = cursor - c.centre;
    const double d = len(v);
    if (!(d > 1e-12)) return c.centre + Vec2{c.radius, 0.0};
    return c.centre + v * (c.radius / d);
}

std::vector<Vec2> ray_circle(const Ray& r, const Circle& c) {
    const Vec2 w = r.origin - c.centre;
    const double b = dot(r.direction, w);
    const double disc = c.radius * c.radius - dot(w, w) + b * b;
    if (disc < 0) return {};
    std::vector<Vec2> out;
    for (const double t : {-b - std::sqrt(disc), -b + std::sqrt(disc)})
        if (t >= -1e-9) out.push_back(r.origin + r.direction * t);
    return out;
}

}  // namespace

std::vector<Vec2> Locus::crossings(const Locus& other) const {
    const auto* r1 = std::get_if<Ray>(&shape);
    const auto* r2 = std::get_if<Ray>(&other.shape);
    const auto* c1 = std::get_if<Circle>(&shape);
    const auto* c2 = std::get_if<Circle>(&other.shape);
    if (r1 && r2) {
        const double cross = r1->direction.x * r2->direction.y - r1->direction.y * r2->direction.x;
        if (!(std::fabs(cross) >= 1e-12)) return {};
        const Vec2 w = r2->origin - r1->origin;
        const double t = (w.x * r2->direction.y - w.y * r2->direction.x) / cross;
        const double u = (w.x * r1->direction.y - w.y * r1->direction.x) / cross;
        if (t < -1e-9 || u < -1e-9) return {};
        return {r1->origin + r1->direction * t};
    }
    if (r1 && c2) return ray_circle(*r1, *c2);
    if (c1 && r2) return ray_circle(*r2, *c1);
    const Vec2 dv = c2->centre - c1->centre;
    const double d = len(dv);
    if (d < 1e-12 || d > c1->radius + c2->radius + 1e-9 || d < std::fabs(c1->radius - c2->radius) - 1e-9) return {};
    const double a = (d * d + c1->radius * c1->radius - c2->radius * c2->radius) / (2 * d);
    const double h = std::sqrt(std::max(c1->radius * c1->radius - a * a, 0.0));
    const Vec2 base = c1->centre + dv * (a / d);
    return {base + perp(dv) * (h / d), base - perp(dv) * (h / d)};
}

std::vector<GripDim> grip_dims(const Session& s, doc::Handle handle, std::size_t grip) {
    const DocState* doc = s.active();
    if (!s.settings.dynmode || doc == nullptr) return {};
    const doc::Entity* e = doc->drawing->entity(handle);
    if (e == nullptr) return {};
    const auto grips = e->kind.grips();
    if (grip >= grips.size()) return {};
    const Vec2 g = grips[grip];
    std::vector<Vec2> anchors;
    if (const auto* l = doc::kind_if<doc::Line>(e->kind)) {
        if (grip == 0) anchors.push_back({l->b.x, l->b.y});
        if (grip == 2) anchors.push_back({l->a.x, l->a.y});
    } else if (const auto* c = doc::kind_if<doc::Circle>(e->kind)) {
        const Vec2 centre{c->center.x, c->center.y};
        if (len(g - centre) <= 1e-12) return {};
        const double r = len(g - centre);
        return chosen({{centre, r, Kind::Radius}, {centre, r, Kind::LengthChange}}, s.settings);
    } else if (const auto* p = doc::kind_if<doc::LwPolyline>(e->kind)) {
        if (grip % 2 == 0) anchors = polyline_anchors(*p, grip / 2);
    }
    std::erase_if(anchors, [&](Vec2 a) { return !finite(a) || len(g - a) <= 1e-12; });
    std::vector<GripDim> all;
    for (const Vec2 a : anchors) all.push_back({a, len(g - a), Kind::Length});
    for (const Vec2 a : anchors) all.push_back({a, len(g - a), Kind::LengthChange});
    if (!anchors.empty()) {
        const double angle = geom::norm_angle(std::atan2(g.y - anchors[0].y, g.x - anchors[0].x));
        all.push_back({anchors[0], angle, Kind::Angle});
        all.push_back({anchors[0], angle, Kind::AngleChange});
    }
    return chosen(std::move(all), s.settings);
}

Vec2 resolve(const std::vector<GripDim>& dims, const std::vector<std::pair<std::size_t, double>>& typed, Vec2 cursor) {
    std::vector<Locus> loci;
    for (const auto& [index, value] : typed) {
        if (index >= dims.size() || loci.size() == 2) continue;
        if (auto l = locus_of(dims[index], value)) loci.push_back(*l);
    }
    if (loci.empty()) return cursor;
    if (loci.size() == 2) {
        std::optional<Vec2> best;
        double best_d = std::numeric_limits<double>::infinity();
        for (const Vec2 p : loci[0].crossings(loci[1])) {
            if (!finite(p)) continue;
            const double d = len(p - cursor);
            if (!best || d < best_d) {
                best = p;
                best_d = d;
            }
        }
        if (best) return *best;
    }
    return on_locus(loci[0], cursor);
}

}  // namespace quorvane::engine::grip_dims
