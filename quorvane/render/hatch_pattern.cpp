#include <algorithm>
#include <cmath>
#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/library/library_patterns.hpp"
#include "quorvane/render/hatch.hpp"

namespace quorvane::render::hatch {

namespace {

using geom::Vec2;

double pattern_scale(const doc::Hatch& h) { return h.scale > 1e-9 && std::isfinite(h.scale) ? h.scale : 1.0; }

Family family_of(const doc::Hatch& h, const doc::PatternLine& line, double g) {
    Family f;
    const double ca = std::cos(h.angle), sa = std::sin(h.angle);
    const Vec2 o{line.origin[0] * g, line.origin[1] * g};
    f.base = {h.origin.x + ca * o.x - sa * o.y, h.origin.y + sa * o.x + ca * o.y};
    const double alpha = line.angle * std::numbers::pi / 180.0 + h.angle;
    f.dir = {std::cos(alpha), std::sin(alpha)};
    f.nrm = {-f.dir.y, f.dir.x};
    f.shift = line.delta[0] * g;
    f.spacing = std::fabs(line.delta[1] * g);
    for (const double d : line.dashes) f.dashes.push_back(d * g);
    return f;
}

Vec2 to_frame(const Family& f, Vec2 p) {
    const Vec2 d{p.x - f.base.x, p.y - f.base.y};
    return {d.x * f.dir.x + d.y * f.dir.y, d.x * f.nrm.x + d.y * f.nrm.y};
}

Vec2 from_frame(const Family& f, Vec2 q) {
    return {f.base.x + q.x * f.dir.x + q.y * f.nrm.x, f.base.y + q.x * f.dir.y + q.y * f.nrm.y};
}

struct Box {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(Vec2 p) {
        x0 = std::fmin(x0, p.x);
        y0 = std::fmin(y0, p.y);
        x1 = std::fmax(x1, p.x);
        y1 = std::fmax(y1, p.y);
    }
    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
    bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// One sweep over all families; owns the budget and the output.
class Sweeper {
public:
    Sweeper(const Sweep& s) : sweep_(s), budget_(s.budget) {}

    void family(const Family& f, const std::vector<Polygon>& polys, double m, double dash_y);
    Pieces take() { return std::move(pieces_); }
    bool stopped() const { return pieces_.size() >= sweep_.piece_limit || budget_ == 0 || cancelled(); }

private:
    bool cancelled() const { return sweep_.cancel != nullptr && sweep_.cancel->load(std::memory_order_relaxed); }
    bool pay(std::uint64_t cost) {
        if (budget_ < cost) {
            budget_ = 0;
            return false;
        }
        budget_ -= cost;
        return true;
    }
    void span_solid(const Family& f, double y, double x0, double x1) { pieces_.push_back({from_frame(f, {x0, y}), from_frame(f, {x1, y})}); }
    void span_dashed(const Family& f, double y, double x0, double x1, double phase, double period);

    const Sweep& sweep_;
    std::uint64_t budget_;
    Pieces pieces_;
    std::vector<double> xs_;
};

void Sweeper::span_dashed(const Family& f, double y, double x0, double x1, double phase, double period) {
    double t = std::floor((x0 - phase) / period) * period + phase;
    std::size_t i = 0;
    for (std::size_t n = 0; t < x1 && n < 100'000; ++n, i = (i + 1) % f.dashes.size()) {
        if (pieces_.size() >= sweep_.piece_limit || budget_ == 0) return;
        --budget_;
        const double d = f.dashes[i];
        const double len = std::fabs(d);
        if (d > 0.0) {
            const double a = std::max(t, x0), b = std::min(t + d, x1);
            if (a < b) pieces_.push_back({from_frame(f, {a, y}), from_frame(f, {b, y})});
        } else if (d == 0.0 && t >= x0 && t <= x1) {
            pieces_.push_back({from_frame(f, {t, y})});
        }
        t += len;
    }
}

void Sweeper::family(const Family& f, const std::vector<Polygon>& polys, double m, double dash_y) {
    std::uint64_t n_points = 0;
    for (const Polygon& p : polys) n_points += p.size();
    if (budget_ < n_points / 8) return;
    budget_ -= std::min(budget_, n_points / 8 + 1);
    std::vector<Polygon> frame;
    Box box;
    for (const Polygon& p : polys) {
        Polygon q;
        q.reserve(p.size());
        for (const Vec2 v : p) {
            q.push_back(to_frame(f, v));
            box.add(q.back());
        }
        frame.push_back(std::move(q));
    }
    if (box.empty()) return;
    double y_lo = box.y0, y_hi = box.y1;
    double limit = 20'000;
    Box win;
    if (sweep_.window) {
        const auto& w = *sweep_.window;
        for (const Vec2 c : {w.min, Vec2{w.max.x, w.min.y}, w.max, Vec2{w.min.x, w.max.y}}) win.add(to_frame(f, c));
        if (!win.meets(box)) return;
        y_lo = std::max(box.y0, win.y0);
        y_hi = std::min(box.y1, win.y1);
        limit = 100'000;
    }
    const double j_lo = std::floor(y_lo / f.spacing), j_hi = std::ceil(y_hi / f.spacing);
    if (!(j_hi - j_lo <= limit)) return;
    double period = 0.0;
    bool drawn_dash = false;
    for (const double d : f.dashes) {
        period += std::fabs(d);
        drawn_dash = drawn_dash || d >= 0.0;
    }
    const bool solid = f.dashes.empty() || period < 1e-12 || (m > 0.0 && period < 2.0 * m && drawn_dash);
    const double w = static_cast<double>(n_points);
    const std::uint64_t line_cost =
        static_cast<std::uint64_t>(w * (1.0 + std::ceil(std::log2(std::max(w, 1.0)))) / 8.0);
    if (budget_ <= line_cost) return;
    for (double j = j_lo; j <= j_hi; ++j) {
        if (cancelled() || pieces_.size() >= sweep_.piece_limit) return;
        if (!pay(line_cost + 1)) return;
        const double y = j * f.spacing;
        xs_.clear();
        for (const Polygon& q : frame)
            for (std::size_t i = 0, k = q.size() - 1; i < q.size(); k = i++) {
                const Vec2 a = q[k], b = q[i];
                if ((a.y > y) != (b.y > y)) xs_.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        std::sort(xs_.begin(), xs_.end(), [](double a, double b) { return std::strong_order(a, b) < 0; });
        const double phase = y / dash_y * f.shift;
        for (std::size_t i = 0; i + 1 < xs_.size(); i += 2) {
            double x0 = xs_[i], x1 = xs_[i + 1];
            if (sweep_.window) {
                x0 = std::max(x0, win.x0);
                x1 = std::min(x1, win.x1);
                if (!(x0 < x1)) continue;
            }
            if (pieces_.size() >= sweep_.piece_limit) return;
            if (solid) span_solid(f, y, x0, x1);
            else span_dashed(f, y, x0, x1, phase, period);
        }
        if (budget_ <= line_cost) return;
    }
}

}  // namespace

std::vector<doc::PatternLine> lines_of(const doc::Drawing& drawing, const doc::Hatch& hatch) {
    if (!hatch.pattern_lines.empty())
        return {hatch.pattern_lines.begin(),
                hatch.pattern_lines.begin() + static_cast<std::ptrdiff_t>(std::min(hatch.pattern_lines.size(), OWN_LINES))};
    if (auto p = doc::library::pattern_for(drawing, hatch.pattern)) return p->lines;
    if (auto p = doc::library::pattern_for(drawing, "ANSI31")) return p->lines;
    return {};
}

Pieces pattern_lines_within(const doc::Drawing& drawing, const doc::Hatch& hatch, const std::vector<Polygon>& polygons,
                            const Sweep& sweep) {
    const double g = pattern_scale(hatch);
    const double m = sweep.min_length >= 0.0 && std::isfinite(sweep.min_length) ? sweep.min_length : 0.0;
    Sweeper sweeper(sweep);
    for (const doc::PatternLine& line : lines_of(drawing, hatch)) {
        if (sweeper.stopped()) break;
        const bool all_gaps =
            !line.dashes.empty() && std::all_of(line.dashes.begin(), line.dashes.end(), [](double d) { return d < 0.0; });
        const double spacing = std::fabs(line.delta[1] * g);
        if (all_gaps || !(spacing >= 1e-9) || !std::isfinite(spacing)) continue;
        sweeper.family(family_of(hatch, line, g), polygons, m, line.delta[1] * g);
    }
    return sweeper.take();
}

Pieces pattern_swatch(const std::vector<doc::PatternLine>& lines, double size) {
    double period = 0.0;
    for (const doc::PatternLine& l : lines) {
        double dashes = 0.0;
        for (const double d : l.dashes) dashes += std::fabs(d);
        const double b = std::max(std::fabs(l.delta[1]), dashes);
        if (std::isfinite(b)) period = std::max(period, b);
    }
    if (!(size > 0.0) || !std::isfinite(size) || period < 1e-9) return {};
    doc::Hatch scratch;
    scratch.pattern_lines = lines;
    scratch.scale = size / (6.0 * period);
    doc::Drawing drawing = doc::Drawing::bare();
    drawing.header = doc::Header::imperial();
    const std::vector<Polygon> square{{{0, 0}, {size, 0}, {size, size}, {0, size}}};
    Sweep sweep;
    sweep.piece_limit = SWATCH_PIECES;
    sweep.budget = SWATCH_BUDGET;
    Pieces pieces = pattern_lines_within(drawing, scratch, square, sweep);
    if (pieces.size() > SWATCH_PIECES) pieces.resize(SWATCH_PIECES);
    return pieces;
}

}  // namespace quorvane::render::hatch
