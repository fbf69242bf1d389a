#include "quorvane/io/dxf_read/hatch.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/curve.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"

namespace quorvane::io::dxf_read::hatch {

namespace {

constexpr std::int64_t kMaxPaths = 100'000;
constexpr std::int64_t kMaxVertices = 1'000'000;
constexpr std::int64_t kMaxSplineItems = 100'000;
constexpr std::int64_t kMaxSources = 4'096;
constexpr std::uint64_t kHatchAllowance = 4'000'000;
constexpr std::size_t kMaxDashes = 256;
constexpr std::size_t kMaxLines = 1'024;
constexpr double kNear = 1e-9;
constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

std::int64_t clamped(std::int64_t v, std::int64_t hi) { return std::clamp<std::int64_t>(v, 0, hi); }

// The sweep of a circular or elliptic edge: the difference reduced into
// [0, 2π), a full turn when it is degenerate.
double ccw_sweep(double start, double end) {
    const double d = end - start;
    if (!std::isfinite(d)) return TAU;
    double r = std::fmod(d, TAU);
    if (r < 0.0) r += TAU;
    if (r >= TAU || r <= kNear) return TAU;
    return r;
}

// Reads one record's boundary paths with a cursor over its tags.
class Boundary {
public:
    Boundary(Tags tags, std::uint64_t allowance) : t_(tags), allow_(allowance) {}

    bool read(std::size_t start, std::int64_t count, std::vector<doc::HatchLoop>& loops) {
        cur_ = start;
        while (static_cast<std::int64_t>(loops.size()) < count) {
            const std::size_t at = find(92);
            if (at == npos) return false;
            const std::int64_t flags = t_[at].value.as_i64();
            cur_ = at + 1;
            doc::HatchLoop loop;
            loop.outer = (flags & 1) != 0;
            if (!((flags & 2) != 0 ? polyline_path(loop.vertices) : edge_path(loop.vertices))) return false;
            if (loop.vertices.size() > 1 && loop.vertices.front().p.dist(loop.vertices.back().p) <= kNear)
                loop.vertices.pop_back();
            loop.sources = sources();
            loops.push_back(std::move(loop));
        }
        return true;
    }

    std::uint64_t left() const { return allow_; }
    bool coarse() const { return coarse_; }

private:
    std::size_t find(std::int32_t code) const {
        for (std::size_t k = cur_; k < t_.size(); ++k)
            if (t_[k].code == code) return k;
        return npos;
    }
    bool is(std::size_t k, std::int32_t code) const { return k < t_.size() && t_[k].code == code; }
    double real_at(std::size_t k) const { return k < t_.size() ? t_[k].f64() : 0.0; }
    void skip_to(std::size_t k) { cur_ = std::min(k, t_.size()); }

    static void add_start(std::vector<geom::PolyVertex>& vs, geom::Vec2 p) {
        if (!vs.empty() && vs.back().p.dist(p) <= kNear) return;
        vs.push_back({p, 0.0, 0.0, 0.0});
    }

    bool polyline_path(std::vector<geom::PolyVertex>& vs) {
        const bool bulged = is(cur_, 72) && t_[cur_].value.as_i64() != 0;
        const std::size_t at = find(93);
        if (at == npos) return false;
        const std::int64_t n = clamped(t_[at].value.as_i64(), kMaxVertices);
        cur_ = at + 1;
        for (std::int64_t k = 0; k < n; ++k) {
            if (!is(cur_, 10) || !is(cur_ + 1, 20)) return false;
            geom::PolyVertex v{{t_[cur_].f64(), t_[cur_ + 1].f64()}, 0.0, 0.0, 0.0};
            cur_ += 2;
            if (bulged && is(cur_, 42)) v.bulge = t_[cur_++].f64();
            vs.push_back(v);
        }
        return true;
    }

    bool edge_path(std::vector<geom::PolyVertex>& vs) {
        const std::size_t at = find(93);
        if (at == npos) return false;
        const std::int64_t n = clamped(t_[at].value.as_i64(), kMaxVertices);
        cur_ = at + 1;
        for (std::int64_t k = 0; k < n; ++k) {
            const std::size_t e = find(72);
            if (e == npos) return false;
            switch (t_[e].value.as_i64()) {
                case 1: line_edge(e, vs); break;
                case 2: arc_edge(e, vs); break;
                case 3: elliptic_edge(e, vs); break;
                case 4: spline_edge(e, vs); break;
                default: skip_to(e + 1); break;
            }
        }
        return true;
    }

    void line_edge(std::size_t e, std::vector<geom::PolyVertex>& vs) {
        add_start(vs, {real_at(e + 1), real_at(e + 2)});
        vs.push_back({{real_at(e + 3), real_at(e + 4)}, 0.0, 0.0, 0.0});
        skip_to(e + 5);
    }

    void arc_edge(std::size_t e, std::vector<geom::PolyVertex>& vs) {
        const geom::Vec2 c{real_at(e + 1), real_at(e + 2)};
        const double r = real_at(e + 3);
        const double a0 = real_at(e + 4) * kDegToRad, a1 = real_at(e + 5) * kDegToRad;
        const bool ccw = e + 6 >= t_.size() || t_[e + 6].value.as_i64() != 0;
        // A clockwise edge measures its angles the other way round.
        const double ys = ccw ? 1.0 : -1.0;
        const auto at = [&](double a) { return geom::Vec2{c.x + r * std::cos(a), c.y + ys * r * std::sin(a)}; };
        const double sweep = ys * ccw_sweep(a0, a1);
        add_start(vs, at(a0));
        if (std::abs(std::abs(sweep) - TAU) < kNear) {
            const double b = std::tan(sweep / 8.0);
            vs.back().bulge = b;
            vs.push_back({at(a0 + sweep / 2.0), b, 0.0, 0.0});
        } else {
            vs.back().bulge = std::tan(sweep / 4.0);
        }
        vs.push_back({at(a1), 0.0, 0.0, 0.0});
        skip_to(e + 7);
    }

    void elliptic_edge(std::size_t e, std::vector<geom::PolyVertex>& vs) {
        geom::Ellipse el;
        el.center = {real_at(e + 1), real_at(e + 2)};
        el.major = {real_at(e + 3), real_at(e + 4)};
        el.ratio = real_at(e + 5);
        el.start = real_at(e + 6) * kDegToRad;
        el.end = real_at(e + 7) * kDegToRad;
        const bool cw = is(e + 8, 73) && t_[e + 8].value.as_i64() == 0;
        if (cw) el = geom::Ellipse{el.center, el.major, el.ratio, -el.end, -el.start};
        std::vector<geom::Vec2> pts;
        if (allow_ > 0) {
            el.tessellate(0.001 * el.major.len(), pts);
            allow_ -= std::min<std::uint64_t>(allow_, pts.size());
        } else {
            pts = coarse_ellipse(el);
            coarse_ = true;
        }
        if (cw) std::reverse(pts.begin(), pts.end());
        for (const geom::Vec2& p : pts) vs.push_back({p, 0.0, 0.0, 0.0});
        skip_to(e + 9);
    }

    // Nine points at even parameter steps: the shape of an edge read after the budget is spent.
    static std::vector<geom::Vec2> coarse_ellipse(const geom::Ellipse& el) {
        const double sweep = ccw_sweep(el.start, el.end);
        const geom::Vec2 minor = geom::Vec2{-el.major.y, el.major.x} * el.ratio;
        std::vector<geom::Vec2> out;
        for (int i = 0; i <= 8; ++i) {
            const double t = el.start + sweep * static_cast<double>(i) * 0.125;
            out.push_back(el.center + el.major * std::cos(t) + minor * std::sin(t));
        }
        return out;
    }

    void spline_edge(std::size_t e, std::vector<geom::PolyVertex>& vs) {
        std::size_t k = e + 1;
        std::int64_t degree = 3, nknots = 0, nctrl = 0;
        for (; k < t_.size(); ++k) {
            const std::int32_t c = t_[k].code;
            const std::int64_t v = t_[k].value.as_i64();
            if (c == 94) degree = std::clamp<std::int64_t>(v, 1, 10);
            else if (c == 95) nknots = clamped(v, kMaxSplineItems);
            else if (c == 96) nctrl = clamped(v, kMaxSplineItems);
            else if (c != 73 && c != 74) break;
        }
        geom::Spline s;
        s.degree = static_cast<std::size_t>(degree);
        while (static_cast<std::int64_t>(s.knots.size()) < nknots && is(k, 40)) s.knots.push_back(t_[k++].f64());
        std::vector<double> weights;
        while (static_cast<std::int64_t>(s.control.size()) < nctrl && is(k, 10)) {
            s.control.push_back({t_[k].f64(), real_at(k + 1)});
            k += 2;
            if (is(k, 42)) weights.push_back(t_[k++].f64());
        }
        // Fit data came with release 2010. Before it, a 97 after the control
        // points is the path's source count, so a count is taken as the
        // edge's own only when fit points follow it.
        std::int64_t nfit = 0;
        if (is(k, 97) && is(k + 1, 11)) nfit = clamped(t_[k++].value.as_i64(), kMaxSplineItems);
        std::vector<geom::Vec2> fit;
        while (static_cast<std::int64_t>(fit.size()) < nfit && is(k, 11)) {
            fit.push_back({t_[k].f64(), real_at(k + 1)});
            k += 2;
        }
        skip_to(k);
        // Weights that do not pair up with the control points would be read past their end.
        if (weights.size() == s.control.size()) s.weights = std::move(weights);
        std::vector<geom::Vec2> pts;
        if (allow_ > 0) {
            if (!s.is_valid()) {
                if (!s.control.empty() || fit.size() < 2) {
                    s = geom::Spline::from_control(std::move(s.control), s.degree);
                } else {
                    s = geom::Spline::fit_with(fit, false, geom::FitOptions{});
                }
            }
            pts = s.tessellate(0.001);
            allow_ -= std::min<std::uint64_t>(allow_, pts.size());
        } else {
            pts = s.control.empty() ? fit : s.control;
            coarse_ = true;
        }
        for (std::size_t j = 0; j < pts.size(); ++j) {
            if (j == 0 && !vs.empty() && vs.back().p.dist(pts[0]) <= kNear) continue;
            vs.push_back({pts[j], 0.0, 0.0, 0.0});
        }
    }

    // The boundary objects of the path just read: a count 97 and its 330 handles.
    std::vector<doc::Handle> sources() {
        std::size_t at = npos;
        int unfollowed = 0;
        for (std::size_t k = cur_; k < t_.size(); ++k) {
            const std::int32_t c = t_[k].code;
            if (c == 75 || c == 92) return {};
            if (c != 97) continue;
            if (k + 1 == t_.size() || is(k + 1, 330) || is(k + 1, 92) || is(k + 1, 75)) {
                at = k;
                break;
            }
            if (++unfollowed == 2) return {};
        }
        if (at == npos) return {};
        const std::int64_t n = clamped(t_[at].value.as_i64(), kMaxSources);
        std::vector<doc::Handle> out;
        std::size_t k = at + 1;
        for (std::int64_t read = 0; read < n && is(k, 330); ++read, ++k)
            if (auto h = doc::Handle::parse_hex(t_[k].str()))
                out.push_back(*h);
        cur_ = k;
        return out;
    }

    Tags t_;
    std::size_t cur_ = 0;
    std::uint64_t allow_;
    bool coarse_ = false;
};

struct Own {
    geom::Vec2 origin;
    std::optional<color::Color> background;
};

Own own_data(Tags xd) {
    Own o;
    for (std::size_t k = 0; k + 1 < xd.size(); ++k) {
        if (xd[k].code != 1000 || xd[k].text() != "HATCH" || xd[k + 1].code != 1011) continue;
        o.origin.x = xd[k + 1].f64();
        if (k + 2 < xd.size() && xd[k + 2].code == 1021) o.origin.y = xd[k + 2].f64();
        if (k + 4 < xd.size() && xd[k + 4].code == 1000) o.background = color::Color::parse(xd[k + 4].text());
        break;
    }
    return o;
}

struct RawLine {
    double angle = 0.0;
    geom::Vec2 base, offset;
    std::vector<double> dashes;
};

std::vector<RawLine> raw_lines(Tags t) {
    std::vector<RawLine> out;
    std::size_t k = 0;
    while (k < t.size() && t[k].code != 78) ++k;
    if (k + 1 >= t.size() || t[k + 1].code != 53) return out;
    out.push_back(RawLine{t[k + 1].f64(), {}, {}, {}});
    for (k += 2; k < t.size(); ++k) {
        const Tag& g = t[k];
        RawLine& l = out.back();
        if (g.code == 43) l.base.x = g.f64();
        else if (g.code == 44) l.base.y = g.f64();
        else if (g.code == 45) l.offset.x = g.f64();
        else if (g.code == 46) l.offset.y = g.f64();
        else if (g.code == 49) { if (l.dashes.size() < kMaxDashes) l.dashes.push_back(g.f64()); }
        else if (g.code == 79) continue;
        else if (g.code == 53 && out.size() < kMaxLines) out.push_back(RawLine{g.f64(), {}, {}, {}});
        else break;
    }
    return out;
}

geom::Vec2 rotated(geom::Vec2 v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool finite(const RawLine& l) {
    bool ok = std::isfinite(l.angle) && std::isfinite(l.base.x) && std::isfinite(l.base.y) &&
              std::isfinite(l.offset.x) && std::isfinite(l.offset.y);
    for (double d : l.dashes) ok = ok && std::isfinite(d);
    return ok;
}

// The file's pattern lines are already turned and scaled with the hatch; the
// model keeps them in the pattern's own frame.
std::vector<doc::PatternLine> pattern_definition(const std::vector<RawLine>& raw, geom::Vec2 origin, double theta,
                                                 double scale) {
    const double s = (std::isfinite(scale) && scale > 1e-9) ? scale : 1.0;
    std::vector<doc::PatternLine> out;
    for (const RawLine& l : raw) {
        if (!finite(l)) continue;
        doc::PatternLine p;
        p.angle = l.angle - theta * dxf_shared::kRadToDeg;
        const geom::Vec2 o = rotated(l.base - origin, -theta) / s;
        const geom::Vec2 d = rotated(l.offset, -l.angle * kDegToRad) / s;
        p.origin = {o.x, o.y};
        p.delta = {d.x, d.y};
        for (double dash : l.dashes) p.dashes.push_back(dash / s);
        if (!std::isfinite(p.angle) || !std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(d.x) ||
            !std::isfinite(d.y))
            continue;
        out.push_back(std::move(p));
    }
    return out;
}

color::Color gradient_aci(std::int64_t v) {
    if (v == 0) return color::Color::by_block();
    if (v >= 1 && v <= 255) return color::Color::index(static_cast<std::uint8_t>(v));
    return color::Color::by_layer();
}

color::Color rgb(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    return color::Color::true_color(static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
                                    static_cast<std::uint8_t>(u));
}

std::optional<doc::Gradient> dxf_gradient(Tags t, std::size_t at) {
    if (t[at].value.as_i64() != 1) return std::nullopt;
    doc::Gradient g;
    g.name = "LINEAR";
    g.centered = true;
    struct Slot {
        std::optional<color::Color> aci, rgb;
    } slots[2];
    std::int64_t slot = -1;
    for (std::size_t k = at + 1; k < t.size() && t[k].code != 1001; ++k) {
        const Tag& x = t[k];
        if (x.code == 460) g.angle = x.f64();
        else if (x.code == 461) g.centered = std::abs(x.f64()) < 1e-9;
        else if (x.code == 470) g.name = x.str();
        else if (x.code == 463) ++slot;
        else if (x.code == 63 && slot >= 0 && slot <= 1) slots[slot].aci = gradient_aci(x.value.as_i64());
        else if (x.code == 421 && slot >= 0 && slot <= 1) slots[slot].rgb = rgb(x.value.as_i64());
    }
    const auto pick = [](const Slot& s, std::uint8_t dflt) {
        if (s.rgb) return *s.rgb;
        if (s.aci) return *s.aci;
        return color::Color::index(dflt);
    };
    g.color1 = pick(slots[0], 5);
    g.color2 = pick(slots[1], 7);
    return g;
}

std::optional<doc::Gradient> xdata_gradient(Tags xd) {
    std::size_t at = 0;
    while (at < xd.size() && !(xd[at].code == 1000 && xd[at].text() == "GRADIENT")) ++at;
    if (at == xd.size()) return std::nullopt;
    std::vector<std::string> texts;
    std::optional<double> angle;
    std::optional<std::int64_t> centered;
    for (std::size_t k = at + 1; k < xd.size(); ++k) {
        if (xd[k].code == 1000 && texts.size() < 3) texts.push_back(xd[k].str());
        if (xd[k].code == 1040 && !angle) angle = xd[k].f64();
        if (xd[k].code == 1070 && !centered) centered = xd[k].value.as_i64();
    }
    doc::Gradient g;
    g.name = texts.empty() ? "LINEAR" : texts[0];
    const auto colour = [&](std::size_t i, std::uint8_t dflt) {
        std::optional<color::Color> c = i < texts.size() ? color::Color::parse(texts[i]) : std::nullopt;
        return c.value_or(color::Color::index(dflt));
    };
    g.color1 = colour(1, 5);
    g.color2 = colour(2, 7);
    g.angle = angle.value_or(0.0);
    g.centered = centered ? *centered != 0 : true;
    return g;
}

}  // namespace

std::optional<doc::Hatch> hatch(Tags tags, const RecordView& view, HatchBudget& budget) {
    const Tags xd = dxf_ext::xdata(tags, dxf_ext::APP);
    const Own own = own_data(xd);
    doc::Hatch h;
    h.origin = own.origin;
    h.background = own.background;
    const std::string name = view.s(2).value_or("SOLID");
    h.solid = (view.has(70) && view.id(70, 0) == 1) || ostrel::base::to_ascii_upper(name) == "SOLID";

    std::size_t at91 = 0;
    while (at91 < tags.size() && tags[at91].code != 91) ++at91;
    if (at91 == tags.size()) return std::nullopt;
    const std::int64_t paths = std::clamp<std::int64_t>(tags[at91].value.as_i64(), 0, kMaxPaths);
    if (paths > 0) {
        const std::uint64_t allowance = std::min(budget.points, kHatchAllowance);
        Boundary b(tags, allowance);
        if (!b.read(at91 + 1, paths, h.loops)) return std::nullopt;
        budget.points -= std::min(budget.points, allowance - b.left());
        if (b.coarse() && budget.coarse < std::numeric_limits<std::uint64_t>::max()) ++budget.coarse;
    }

    h.scale = view.fd(41, 1.0);
    h.angle = view.fd(52, 0.0) * kDegToRad;
    h.associative = view.has(71) && view.id(71, 0) != 0;
    h.style = static_cast<std::uint8_t>(static_cast<std::uint64_t>(view.id(75, 0)) & 0xFF);
    h.elevation = view.fd(30, 0.0);
    h.pattern = ostrel::base::to_ascii_upper(name);
    if (!h.solid) h.pattern_lines = pattern_definition(raw_lines(tags), h.origin, h.angle, h.scale);

    std::size_t at450 = 0;
    while (at450 < tags.size() && tags[at450].code != 450) ++at450;
    h.gradient = at450 < tags.size() ? dxf_gradient(tags, at450) : xdata_gradient(xd);
    return h;
}

}  // namespace quorvane::io::dxf_read::hatch
