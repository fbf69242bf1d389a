#include "quorvane/render/linetype_dash.hpp"

#include <cmath>

namespace quorvane::render::linetype {

namespace {

using geom::Vec2;

struct Pattern {
    std::vector<double> lengths;  // scaled, signed
    double period = 0.0;          // sum of the absolute lengths
};

Pattern pattern_of(const doc::Linetype& lt, double scale) {
    const double s = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
    Pattern p;
    for (const doc::DashElement& e : lt.pattern) {
        p.lengths.push_back(e.length * s);
        p.period += std::abs(e.length * s);
    }
    return p;
}

double polyline_length(std::span<const Vec2> pts) {
    double total = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).len();
    return total;
}

// The walk of the pattern along the polyline: the pen state and the element in hand.
class Walk {
public:
    Walk(const Pattern& p, std::vector<Piece>& out) : p_(p), out_(out) {}

    void start(Vec2 at) {
        begin(0, at);
    }

    // False once too many element boundaries were passed.
    bool segment(Vec2 a, Vec2 b) {
        const double len = (b - a).len();
        if (len <= 1e-15) return true;
        double pos = 0.0;
        while (remaining_ < len - pos) {
            pos += remaining_;
            const Vec2 v = a + (b - a) * (pos / len);
            if (down_) {
                dash_.push_back(v);
                out_.push_back(std::move(dash_));
                dash_.clear();
                down_ = false;
            }
            if (++boundaries_ > MAX_BOUNDARIES) return false;
            begin((index_ + 1) % p_.lengths.size(), v);
        }
        if (down_) dash_.push_back(b);
        remaining_ -= len - pos;
        return true;
    }

    void finish() {
        if (down_ && dash_.size() >= 2) out_.push_back(std::move(dash_));
    }

private:
    // Element i begins at v; a dot hands over at once to the element after it.
    void begin(std::size_t i, Vec2 v) {
        index_ = i;
        double h = p_.lengths[i];
        if (h == 0.0) {
            out_.push_back({v});
            index_ = (i + 1) % p_.lengths.size();
            h = p_.lengths[index_];
            if (h == 0.0) h = -0.0;  // a second dot is a gap of length 0
            down_ = h > 0.0;
        } else {
            down_ = h > 0.0;
        }
        if (down_) dash_ = {v};
        remaining_ = std::abs(h);
    }

    const Pattern& p_;
    std::vector<Piece>& out_;
    std::size_t index_ = 0;
    std::size_t boundaries_ = 0;
    double remaining_ = 0.0;
    bool down_ = false;
    Piece dash_;
};

}  // namespace

std::vector<Piece> apply(std::span<const Vec2> points, const doc::Linetype& lt, double scale, double min_length) {
    const Pattern p = pattern_of(lt, scale);
    std::vector<Piece> whole{Piece(points.begin(), points.end())};
    if (p.lengths.empty() || points.size() < 2 || p.period < min_length || p.period <= 1e-12 ||
        polyline_length(points) / p.period > MAX_REPEATS)
        return whole;
    std::vector<Piece> out;
    Walk walk(p, out);
    walk.start(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!walk.segment(points[i - 1], points[i])) return whole;
    }
    walk.finish();
    return out;
}

std::optional<std::vector<std::pair<double, double>>> ranges(double total, const doc::Linetype& lt, double scale,
                                                             double min_length) {
    const Pattern p = pattern_of(lt, scale);
    if (p.period <= 1e-12 || !(std::isfinite(total) && total > 0.0) || min_length > p.period ||
        total / p.period > MAX_REPEATS)
        return std::nullopt;
    std::vector<std::pair<double, double>> out;
    bool draws = false;
    for (double h : p.lengths) draws = draws || h >= 0.0;
    if (!draws) return out;
    double g = 0.0;
    for (std::size_t taken = 0; g < total && out.size() < MAX_RANGES && taken < MAX_ELEMENTS_TAKEN; ++taken) {
        const double h = p.lengths[taken % p.lengths.size()];
        if (h >= 0.0) out.emplace_back(g, std::min(g + h, total));
        g += std::abs(h);
    }
    return out;
}

}  // namespace quorvane::render::linetype
