// Linear and aligned dimensions: extension lines, the dimension line with its
// arrowheads or ticks, whether text and arrowheads fit between the extension
// lines, where the text goes, the leader of moved text and the jog symbol.
#include <algorithm>
#include <cmath>

#include "quorvane/render/dim_config.hpp"
#include "quorvane/render/dim_math.hpp"
#include "quorvane/render/dim_text.hpp"

namespace quorvane::render::dim::linear {

namespace {

using namespace math;

// Where the text and the arrowheads go.
struct Fit {
    bool text_inside = true;
    bool arrows_inside = true;
    bool moved = false;
};

struct Linear {
    const DimConfig& c;
    DimGeometry& g;
    const doc::Dimension& d;
    const doc::DimStyle& s;
    Vec2 p13, p14, defpt, dir, dp1, dp2;
    double L = 0.0;
    double w = 0.0, h = 0.0;

    Linear(const DimConfig& cfg, DimGeometry& geo)
        : c(cfg), g(geo), d(*cfg.dimension), s(cfg.style), p13(xy(d.first_measured)), p14(xy(d.second_measured)),
          defpt(xy(d.defpt)) {}

    Vec2 direction() const {
        Vec2 v = d.kind.kind() == doc::DimKind::Kind::Aligned ? unit(p14 - p13) : polar(d.kind.rotation());
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || (v.x == 0.0 && v.y == 0.0)) v = {1.0, 0.0};
        return v;
    }

    // The foot of an extension line on the dimension line: along the oblique
    // direction when there is a usable one, else square to the line.
    Vec2 foot(Vec2 p) const {
        if (d.marks.oblique) {
            const Vec2 e = polar(*d.marks.oblique);
            if (std::isfinite(e.x) && std::isfinite(e.y) && std::abs(cross(dir, e)) > 1e-6)
                return p + e * (cross(defpt - p, dir) / cross(e, dir));
        }
        return defpt + dir * dot(p - defpt, dir);
    }

    void extension(Vec2 origin, Vec2 dp, bool second) {
        const double len = length(dp - origin);
        if (len <= 1e-12) return;
        const Vec2 u = (dp - origin) / len;
        const double exo = s.ext_offset * c.scale, fxl = s.fixed_ext_length * c.scale;
        Vec2 start = origin + u * exo;
        if (s.fixed_ext && std::isfinite(fxl) && fxl >= 0.0 && len - exo > fxl) start = dp - u * fxl;
        g.ext_n({start, dp + u * (s.ext_extend * c.scale)}, second);
    }

    bool centred() const {
        return s.text_above == 0 && (!std::isfinite(s.text_vertical_pos) || std::abs(s.text_vertical_pos) < 0.7);
    }

    bool rotated() const { return std::isfinite(d.text_rotation) && d.text_rotation != 0.0; }

    // Half the extent of the text at angle `theta` along the unit vector v.
    double half_along(double theta, Vec2 v) const {
        return (w * std::abs(dot(polar(theta), v)) + h * std::abs(dot(left(polar(theta)), v))) / 2.0;
    }

    Fit fit(double arrow_len, bool arrows_fit, double a0) const {
        if (!(w > 0.0) || s.text_just > 2 || d.user_text_pos) return {true, arrows_fit, false};
        Fit f;
        if (L >= 2 * arrow_len + 2 * a0) return f;
        if (s.text_inside) {
            f.arrows_inside = false;
            return f;
        }
        const auto by_text = [&] {
            f.text_inside = L >= 2 * a0;
            f.arrows_inside = false;
        };
        if (s.fit == 0) {
            f.text_inside = f.arrows_inside = false;
        } else if (s.fit == 1) {
            by_text();
        } else if (s.fit == 2) {
            f.text_inside = false;
            f.arrows_inside = arrows_fit;
        } else if (arrows_fit) {
            f.text_inside = false;
        } else {
            by_text();
        }
        f.moved = !f.text_inside && s.text_move != 0;
        return f;
    }

    // Appends the dimension-line piece p..q (parameters along dir from dp1),
    // limited by the line suppressions and broken around centred text.
    struct Pieces {
        const Linear& l;
        bool brk;
        double gap0, gap1;

        void add(DimGeometry& geo, double tp, double tq) const {
            if (tp > tq) std::swap(tp, tq);
            if (!brk) return clipped(geo, tp, tq);
            if (gap0 > tp + 1e-9) clipped(geo, tp, std::min(gap0, tq));
            if (gap1 < tq - 1e-9) clipped(geo, std::max(gap1, tp), tq);
        }
        void clipped(DimGeometry& geo, double a, double b) const {
            if (l.s.suppress_dim1) a = std::max(a, l.L / 2);
            if (l.s.suppress_dim2) b = std::min(b, l.L / 2);
            if (b - a > 1e-12) geo.add_line({l.dp1 + l.dir * a, l.dp1 + l.dir * b}, LineRole::Dim);
        }
    };

    double along(Vec2 p) const { return dot(p - dp1, dir); }

    // The offset of the text from its base point by DIMTAD.
    Vec2 offset(double theta, Vec2 k, Vec2 n) const {
        const Vec2 ux = polar(theta), uy = left(ux);
        const double wk = w * std::abs(dot(ux, k)) / 2, hk = h * std::abs(dot(uy, k));
        switch (s.text_above) {
            case 0: return k * (finite_or(s.text_vertical_pos, 0.0) * c.text_height);
            case 1: return k * (wk + c.gap + 0.6 * hk);
            case 2: return n * (half_along(theta, n) + c.gap);
            case 4: return k * -(half_along(theta, k) + c.gap);
            default: return k * (wk + c.gap + 0.5 * hk);
        }
    }

    void jog_line() {
        if (!d.marks.jog_line || !(1.5 * c.text_height > 0.0)) return;
        const Vec2 at = dp1 + dir * along(xy(*d.marks.jog_line));
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
        const double r = 0.75 * c.text_height;
        g.cut(0, at, r);
        const Vec2 t = left(dir);
        g.add_line({at - dir * r, at - dir * (r / 4) + t * r, at + dir * (r / 4) - t * r, at + dir * r}, LineRole::Dim);
    }

    void draw(double& angle, Vec2& pos) {
        dir = direction();
        dp1 = foot(p13);
        dp2 = foot(p14);
        g.measurement = std::abs(dot(p14 - p13, dir));
        g.contents = text::linear_text(d, s, "", g.measurement);
        if (!s.suppress_ext1) extension(p13, dp1, false);
        if (!s.suppress_ext2) extension(p14, dp2, true);
        const Vec2 span = dp2 - dp1;
        if (length(span) > 1e-9 && std::isfinite(length(span))) dir = span / length(span);
        L = length(span);
        std::tie(w, h) = c.measure(g.contents);

        const bool ticks = c.tick_like();
        const double arrow_len = ticks ? 0.0 : c.arrow_size;
        const bool arrows_fit = ticks || L > 2 * c.arrow_size + 1e-9;
        const double ang_d = std::atan2(dir.y, dir.x);
        const double theta_in = rotated() ? d.text_rotation : s.text_inside_horizontal ? 0.0 : readable(ang_d);
        const double a0 = half_along(theta_in, dir) + (centred() ? c.gap : 0.0);
        const Fit f = fit(arrow_len, arrows_fit, a0);

        double theta = theta_in;
        if (rotated()) theta = d.text_rotation;
        else if (!f.text_inside) theta = s.text_outside_horizontal ? 0.0 : readable(ang_d);
        const double bT = half_along(theta, dir);
        const double reach = std::max(c.arrow_size, c.tick_size);
        Vec2 base = midpoint(dp1, dp2);
        if (!f.text_inside) base = dp2 + dir * (2 * reach + c.gap + bT);
        else if (s.text_just == 1) base = dp1 + dir * (arrow_len + c.gap + bT + c.arrow_size);
        else if (s.text_just == 2) base = dp2 - dir * (arrow_len + c.gap + bT + c.arrow_size);

        const Vec2 n = cross(dir, defpt - p13) >= 0.0 ? left(dir) : right(dir);
        const bool reads_along = std::abs(theta) < 1e-12 ? (dir.x > 0.0 || (std::abs(dir.x) <= 1e-9 && dir.y > 0.0))
                                                         : std::cos(ang_d - theta) >= 0.0;
        const Vec2 k = reads_along ? left(dir) : right(dir);
        const Vec2 off = offset(theta, k, n);
        const Vec2 mid = midpoint(dp1, dp2);
        if ((s.text_just == 3 || s.text_just == 4) && !d.user_text_pos && w > 0.0) {
            const bool first = s.text_just == 3;
            const Vec2 b = first ? dp1 : dp2, origin = first ? p13 : p14;
            Vec2 u = unit(b - origin);
            if (u.x == 0.0 && u.y == 0.0) u = n;
            pos = b + u * (s.ext_extend * c.scale + c.gap + w / 2) + (first ? dir * -1.0 : dir) * (h / 2 + c.gap);
            theta = readable(angle_of(u));
        } else if (f.moved) {
            const double e = half_along(theta, n) + c.gap;
            pos = s.text_move == 1 ? mid + n * (e + 2 * reach) + dir * bT : mid + n * (2 * e + 2 * reach);
        } else if (!d.user_text_pos) {
            pos = base + off;
        }

        const bool brk = centred() && w > 0.0 && f.text_inside && s.text_just <= 2 && !d.user_text_pos;
        const Pieces pieces{*this, brk, along(base) - (bT + c.gap), along(base) + (bT + c.gap)};
        const double dle = ticks ? s.dim_line_extend * c.scale : 0.0;
        double line_end = L;  // where a line out to outside text starts
        if (f.arrows_inside) {
            const double a1 = s.suppress_dim1 ? 0.0 : c.end(g, c.arrow1, dp1, dir * -1.0);
            const double a2 = s.suppress_dim2 ? 0.0 : c.end(g, c.arrow2, dp2, dir);
            pieces.add(g, a1 - dle, L - (a2 - dle));
        } else {
            const bool drawn = !s.suppress_outside_arrows;
            if (drawn) {
                if (!s.suppress_dim1) c.end(g, c.arrow1, dp1, dir);
                if (!s.suppress_dim2) c.end(g, c.arrow2, dp2, dir * -1.0);
                pieces.add(g, -2 * c.arrow_size, 0.0);
                pieces.add(g, L, L + 2 * c.arrow_size);
                line_end = L + 2 * c.arrow_size;
            }
            if (s.force_line_inside) pieces.add(g, 0.0, L);
        }
        if (!f.text_inside && !f.moved && !d.user_text_pos) {
            const double reach_to = along(pos - off - dir * (bT + c.gap));
            if (reach_to > line_end) pieces.add(g, line_end, reach_to);
        }
        if ((d.user_text_pos || f.moved) && s.text_move == 1 && w > 0.0 &&
            std::abs(cross(dir, pos - dp1)) > h / 2 + c.gap + 1e-9) {
            const Vec2 t = polar(theta);
            const double side = dot(mid - pos, t) >= 0.0 ? 1.0 : -1.0;
            g.add_line({mid, pos + t * (side * (c.gap + w / 2))}, LineRole::Dim);
        }
        jog_line();
        angle = theta;
    }
};

}  // namespace

void draw_linear(const DimConfig& c, DimGeometry& g, double& angle, Vec2& pos) { Linear(c, g).draw(angle, pos); }

}  // namespace quorvane::render::dim::linear
