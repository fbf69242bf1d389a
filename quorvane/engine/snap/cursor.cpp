#include "quorvane/geom/angle.hpp"
#include "quorvane/engine/snap/cursor.hpp"

#include <cmath>
#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/snap/iso.hpp"
#include "quorvane/engine/snap/search.hpp"
#include "quorvane/engine/spatial.hpp"
#include "quorvane/engine/ucs.hpp"

namespace quorvane::engine {
namespace snap {
namespace {

using geom::Vec2;


bool cursor_finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
Vec2 cursor_turned(Vec2 p, double a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

double round_away(double v) { return std::round(v); }

}  // namespace

Vec2 snap_spacing_of(const doc::Drawing& d) {
    if (const doc::HVal* v = d.header.get("SNAPUNIT"); v != nullptr && v->is_point()) {
        const geom::Vec3 p = *v->get_point();
        if (std::isfinite(p.x) && std::isfinite(p.y) && p.x > 0 && p.y > 0) return {p.x, p.y};
    }
    return {0.5, 0.5};
}

Vec2 grid_snap(const doc::Drawing& d, const doc::Space& space, Vec2 cursor) {
    const GridFrame f = grid_frame_in(d, space);
    const double a = std::isfinite(f.angle) ? f.angle : 0.0;
    const Vec2 s = snap_spacing_of(d);
    Vec2 local = cursor_turned(cursor - f.origin, -a);
    if (s.x > 1e-12) local.x = round_away(local.x / s.x) * s.x;
    if (s.y > 1e-12) local.y = round_away(local.y / s.y) * s.y;
    const Vec2 out = cursor_turned(local, a) + f.origin;
    return cursor_finite(out) ? out : cursor;
}

Vec2 ortho_at(Vec2 b, Vec2 p, double a) {
    if (std::isfinite(a) && a != 0.0) {
        const double c = std::cos(a), s = std::sin(a);
        const Vec2 d = p - b;
        const double u = d.x * c + d.y * s, v = d.y * c - d.x * s;
        const Vec2 out = std::fabs(u) >= std::fabs(v) ? b + Vec2{c, s} * u : b + Vec2{-s, c} * v;
        return cursor_finite(out) ? out : p;
    }
    return std::fabs(p.x - b.x) >= std::fabs(p.y - b.y) ? Vec2{p.x, b.y} : Vec2{b.x, p.y};
}

GridFrame grid_frame_in(const doc::Drawing& d, const doc::Space& /*space*/) {
    GridFrame f;
    if (const doc::HVal* v = d.header.get("SNAPBASE"); v != nullptr && v->is_point()) {
        const geom::Vec3 p = *v->get_point();
        if (std::isfinite(p.x) && std::isfinite(p.y)) f.origin = {p.x, p.y};
    }
    f.angle = d.header.f64("SNAPANG", 0.0);
    return f;
}

IndexQuery index_query(const doc::Drawing& d, const doc::Space& space) {
    auto index = spatial::index(d, space);
    if (index == nullptr) return {};
    return [index](const geom::Bounds2& box) { return index->query(box, true); };
}

}  // namespace snap

snap::SnappedCursor Session::snap_cursor(const snap::SnapQuery& q, geom::Vec2 cursor) {
    using geom::Vec2;
    Settings st = settings;
    if (q.shift_held) st.orthomode = !st.orthomode;
    snap::SnappedCursor out;
    out.snapped_point = cursor;
    const DocState* doc = active();
    if (doc == nullptr || !std::isfinite(cursor.x) || !std::isfinite(cursor.y)) return out;
    const std::shared_ptr<const doc::Drawing> drawing = doc->drawing;
    const doc::Drawing& d = *drawing;
    const doc::Space space = doc->edit_space();
    const UcsFrame u = ucs::current(d, space).frame;
    const double ucs_angle = std::atan2(u.x_axis.y, u.x_axis.x);
    const AngleSettings angles = ucs::angle_settings(&d, space);

    std::optional<double> relative;
    if (q.base_point && last_segment) {
        const auto [a, b] = *last_segment;
        if (std::hypot(b.x - q.base_point->x, b.y - q.base_point->y) <= (std::hypot(b.x, b.y) + 1) * 1e-9) {
            relative = geom::norm_angle(std::atan2(b.y - a.y, b.x - a.x));
        }
    }
    snap::tracking::TrackSettings ts{st.polaraddang, st.polarang, st.osmode,   st.polar_flags,
                                     st.orthomode,   st.polarmode, st.otrack, ucs_angle};
    const auto config = snap::tracking::TrackConfig::relative_to(ts, relative.has_value(), angles.base,
                                                                 relative.value_or(NAN));
    const std::uint32_t flags = st.osmode | (st.osnaphatch ? snap::HATCH_FLAG : 0);
    const snap::IndexQuery index = snap::index_query(d, space);
    const snap::IndexQuery* ix = index ? &index : nullptr;
    const auto near = snap::osnap_with_neighborhood(d, space, ix, flags, q.base_point, cursor, q.aperture, q.snap_flag);

    std::optional<snap::tracking::Acquired> candidate;
    if (!near.prims || st.osnaphatch) {
        candidate = snap::tracking::candidate(d, space, ix, near.hit, config, q.base_point.has_value(), cursor, q.aperture);
    } else {
        const bool none = !st.otrack && ((st.osmode & 0x4000) != 0 || (st.osmode & (0x800 | 0x1000 | 0x2000)) == 0);
        if (!none && std::isfinite(q.aperture) && q.aperture > 0)
            candidate = snap::tracking::candidate_from_prims(near.hit, st.osmode, st.otrack, q.base_point.has_value(),
                                                            *near.prims, cursor, q.aperture);
    }
    out.acquiring = tracker().hover(candidate, config.shift_acquire, q.shift_held, q.clock);
    if (near.hit) {
        polar_snap_record.reset();
        out.snapped_point = near.hit->point;
        out.snap_hit = near.hit;
        return out;
    }
    const Vec2 spacing = snap::snap_spacing_of(d);
    Vec2 at = cursor;
    if (st.snapmode && st.isodraft && !st.polarsnap) {
        const snap::GridFrame f = snap::grid_frame_in(d, space);
        at = snap::iso::lattice_snap(at, spacing.y, f.origin, f.angle);
    } else if (st.snapmode && !st.isodraft && !st.polarsnap) {
        at = snap::grid_snap(d, space, at);
    }
    auto track = tracker().track(d, space, ix, config, q.base_point, at, q.aperture, q.six_pixels);
    if (!track) {
        if (q.base_point && st.orthomode && !q.no_ortho) {
            snap::iso::Settings iso;
            iso.isometric = st.isodraft;
            iso.plane.kind = st.isoplane == "top" ? snap::iso::IsoPlane::Top
                             : st.isoplane == "right" ? snap::iso::IsoPlane::Right
                                                      : snap::iso::IsoPlane::Left;
            iso.snap_mode = st.snapmode;
            iso.snap_unit = spacing;
            iso.ucs_rotation = ucs_angle;
            at = snap::iso::ortho(iso, *q.base_point, at);
        }
        out.snapped_point = at;
        return out;
    }
    if (st.snapmode && st.polarsnap) {
        const double step = st.polardist > 0 ? st.polardist : spacing.x;
        if (auto snapped = snap::tracking::polar_snap(*track, step)) {
            track = snapped;
            polar_snap_record = std::make_shared<const snap::tracking::Track>(*snapped);
        }
    }
    out.snapped_point = track->point;
    out.track_result = std::move(track);
    return out;
}

}  // namespace quorvane::engine
