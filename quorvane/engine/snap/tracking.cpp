#include "quorvane/engine/snap/tracking.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/geom/angle.hpp"

namespace quorvane::engine::snap::tracking {

namespace {

constexpr std::string_view TEMPORARY_LABEL = "Temporary track point";

bool same_direction(double a, double b) { return std::abs(normalised(a - b + geom::PI) - geom::PI) < 1e-9; }

void append_angle(std::vector<double>& out, double angle) {
    if (out.size() >= MAX_POLAR) return;
    const double a = normalised(angle);
    if (std::ranges::any_of(out, [&](double b) { return same_direction(a, b); })) return;
    out.push_back(a);
}

bool near_points(Vec2 a, Vec2 b) { return (a - b).len() <= (std::max(a.len(), b.len()) + 1) * 1e-9; }

bool same_line(Vec2 ap, Vec2 ad, Vec2 bp, Vec2 bd) {
    return std::abs(ad.cross(bd)) < 1e-9 && std::abs(ad.cross(ap - bp)) <= (ap.len() + 1) * 1e-9;
}

bool same_apparent(const PathShape& a, const PathShape& b) {
    const auto* la = std::get_if<PathShape::Line>(&a.shape);
    const auto* lb = std::get_if<PathShape::Line>(&b.shape);
    if (la && lb) return same_line(la->origin, la->dir, lb->origin, lb->dir);
    const auto* ca = std::get_if<PathShape::Circle>(&a.shape);
    const auto* cb = std::get_if<PathShape::Circle>(&b.shape);
    return ca && cb && (ca->center - cb->center).len() <= (ca->center.len() + 1) * 1e-9 &&
           std::abs(ca->radius - cb->radius) <= (ca->radius + 1) * 1e-9;
}

void push_bounded(std::vector<Acquired>& list, const Acquired& value) {
    list.push_back(value);
    if (list.size() > MAX_ACQUIRED) list.erase(list.begin());
}

void rays(std::vector<Path>& out, Vec2 from, std::span<const double> angles, std::string_view label, PathKind kind) {
    for (double a : angles) out.push_back({{PathShape::Ray{from, Vec2::polar(a)}}, label, from, kind});
}

}  // namespace

std::vector<double> polar_angles(std::span<const double> additional, double increment, double base) {
    if (!std::isfinite(base)) base = 0;
    std::vector<double> out;
    if (increment > 1e-6 && std::isfinite(increment)) {
        const double steps = std::ceil(2 * geom::PI / increment - 1e-9);
        const int n = static_cast<int>(std::clamp(steps, 1.0, static_cast<double>(MAX_POLAR)));
        for (int j = 0; j < n; ++j) append_angle(out, j * increment + base);
    } else {
        out.push_back(normalised(base));
    }
    for (double a : additional) {
        if (std::isfinite(a)) append_angle(out, a + base);
    }
    return out;
}

TrackConfig TrackConfig::relative_to(const TrackSettings& s, bool relative_allowed, double angbase,
                                     double last_segment_angle) {
    const double u = std::isfinite(s.ucs_rotation) ? s.ucs_rotation : 0.0;
    const std::span<const double> extras =
        (s.polarmode & polarmode::ADDITIONAL) != 0 ? std::span<const double>(s.polar_add_angles) : std::span<const double>{};
    const std::vector<double> absolute = polar_angles(extras, s.polar_angle, angbase + u);
    const bool relative = relative_allowed && std::isfinite(last_segment_angle) && (s.polarmode & polarmode::RELATIVE) != 0;
    TrackConfig c;
    if (s.polar_tracking && !s.ortho) c.polar = relative ? polar_angles(extras, s.polar_angle, last_segment_angle) : absolute;
    if ((s.polarmode & polarmode::ALL_ANGLES) != 0) {
        c.track = absolute;
    } else {
        for (int k = 0; k < 4; ++k) c.track.push_back(normalised(u + k * geom::PI / 2));
    }
    c.osmode = s.osmode;
    c.otrack = s.object_tracking;
    c.shift_acquire = (s.polarmode & polarmode::SHIFT) != 0;
    return c;
}

bool Acquired::same(const Acquired& a, const Acquired& b) {
    if (a.value.index() != b.value.index()) return false;
    return std::visit(
        [&](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b.value);
            if constexpr (std::is_same_v<T, Parallel>) {
                return same_line(x.point, x.dir, y.point, y.dir);
            } else if constexpr (std::is_same_v<T, Apparent>) {
                return same_apparent(x.shape, y.shape);
            } else {
                return near_points(x.point, y.point);
            }
        },
        a.value);
}

std::optional<std::pair<Vec2, Vec2>> Track::along() const {
    if (paths.size() != 1 || label || !paths[0].shape.straight()) return std::nullopt;
    const Vec2 d = point - paths[0].anchor;
    const Vec2 dir = d.len() < 1e-9 ? Vec2{} : d / d.len();
    if (!finite(dir) || dir.len() == 0) return std::nullopt;
    return std::pair{paths[0].anchor, dir};
}

bool Tracker::hover(const std::optional<Acquired>& candidate, bool shift_acquire, bool shift_held, double now) {
    if (!candidate) {
        hovering.reset();
        last_toggled.reset();
        return false;
    }
    if (last_toggled && Acquired::same(*last_toggled, *candidate)) return false;
    last_toggled.reset();
    if (shift_acquire) {
        hovering.reset();
        if (!shift_held) return false;
        toggle(*candidate);
        last_toggled = candidate;
        return false;
    }
    if (!hovering || !Acquired::same(*hovering, *candidate) || !std::isfinite(now) || !std::isfinite(hover_since)) {
        hovering = candidate;
        hover_since = now;
        return true;
    }
    if (now - hover_since < HOVER_SECONDS) return true;
    hovering.reset();
    toggle(*candidate);
    last_toggled = candidate;
    return false;
}

void Tracker::toggle(const Acquired& value) {
    const auto held = std::ranges::find_if(acquired, [&](const Acquired& a) { return Acquired::same(a, value); });
    if (held != acquired.end()) {
        acquired.erase(held);
        return;
    }
    push_bounded(acquired, value);
}

void Tracker::acquire_temporary(Vec2 point) {
    if (!finite(point)) return;
    const Acquired value{Acquired::Temporary{point}};
    if (std::ranges::any_of(acquired, [&](const Acquired& a) { return Acquired::same(a, value); })) return;
    push_bounded(acquired, value);
}

std::vector<Path> Tracker::paths(const TrackConfig& config, std::optional<Vec2> base) const {
    std::vector<Path> out;
    const bool has_base = base && finite(*base);
    if (has_base) rays(out, *base, config.polar, "Polar", PathKind::Polar);
    const bool extension = (config.osmode & (osmode::EXTENSION | osmode::SUSPENDED)) == osmode::EXTENSION;
    const bool parallel = (config.osmode & (osmode::PARALLEL | osmode::SUSPENDED)) == osmode::PARALLEL;
    const bool apparent =
        (config.osmode & (osmode::APPARENT_INTERSECTION | osmode::SUSPENDED)) == osmode::APPARENT_INTERSECTION;
    for (const Acquired& a : acquired) {
        if (const auto* o = std::get_if<Acquired::Object>(&a.value)) {
            if (config.otrack) rays(out, o->point, config.track, o->label, PathKind::Tracking);
            if (o->extension && extension) out.push_back({*o->extension, "Extension", o->point, PathKind::Extension});
        } else if (const auto* p = std::get_if<Acquired::Parallel>(&a.value)) {
            if (has_base && parallel) {
                for (Vec2 d : {p->dir, -p->dir}) {
                    out.push_back({{PathShape::Ray{*base, d}}, "Parallel", *base, PathKind::Parallel});
                }
            }
        } else if (const auto* ap = std::get_if<Acquired::Apparent>(&a.value)) {
            if (apparent) out.push_back({ap->shape, "Apparent Intersection", ap->point, PathKind::Apparent});
        } else {
            rays(out, std::get<Acquired::Temporary>(a.value).point, config.track, TEMPORARY_LABEL, PathKind::Tracking);
        }
    }
    std::erase_if(out, [](const Path& p) { return !p.shape.is_finite() || !finite(p.anchor); });
    return out;
}

std::optional<Track> polar_snap(const Track& track, double step) {
    if (track.paths.size() != 1 || track.label || track.paths[0].kind == PathKind::Apparent) return std::nullopt;
    const auto s = track.paths[0].shape.straight();
    if (!s || !(step > 1e-9) || !std::isfinite(step)) return std::nullopt;
    const Vec2 anchor = track.paths[0].anchor;
    double k = std::round((track.point - anchor).dot(s->second) / step);
    if (std::holds_alternative<PathShape::Ray>(track.paths[0].shape.shape)) k = std::max(k, 1.0);
    const Vec2 p = anchor + s->second * (step * k);
    if (!finite(p)) return std::nullopt;
    Track out = track;
    out.point = p;
    return out;
}

}  // namespace quorvane::engine::snap::tracking
