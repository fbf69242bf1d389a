#include "quorvane/render/fill.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>

namespace quorvane::render::fill {

namespace {

using geom::Vec2;

struct Edge {
    Vec2 lo;
    Vec2 hi;
    double x_at(double y) const { return lo.x + (y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y); }
};

struct Record {
    double xmid, xlo, xhi;
};

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool total_less(double a, double b) {
    // IEEE total order on the values that reach the sorts here.
    return std::strong_order(a, b) < 0;
}

std::vector<double> thinned(std::vector<double> v) {
    std::stable_sort(v.begin(), v.end(), total_less);
    std::vector<double> out;
    for (double y : v) {
        if (out.empty() || !(std::abs(y - out.back()) <= 1e-12)) out.push_back(y);
    }
    return out;
}

// Returns false when the edge count is over the limit.
bool collect_edges(const std::vector<Ring>& rings, std::vector<Edge>& edges) {
    for (const Ring& r : rings) {
        if (r.size() <= 2) continue;
        for (std::size_t j = 0; j < r.size(); ++j) {
            const Vec2 a = r[j], b = r[(j + 1) % r.size()];
            if (!finite(a) || !finite(b) || !(std::abs(b.y - a.y) > 1e-15)) continue;
            if (edges.size() == MAX_SWEEP_EDGES) return false;
            edges.push_back(a.y < b.y ? Edge{a, b} : Edge{b, a});
        }
    }
    return true;
}

class Sweep {
public:
    Sweep(std::vector<Edge> edges, Triangulation& out) : edges_(std::move(edges)), out_(out) {}

    void run(const std::vector<double>& levels) {
        std::stable_sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return total_less(a.lo.y, b.lo.y); });
        for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
            if (!slab(levels[k], levels[k + 1])) return;
        }
    }

private:
    bool slab(double y0, double y1) {
        const double ym = (y0 + y1) / 2.0;
        while (next_ < edges_.size() && edges_[next_].lo.y <= ym) active_.push_back(edges_[next_++]);
        std::erase_if(active_, [&](const Edge& e) { return e.hi.y <= ym; });
        std::vector<std::pair<double, double>> stack{{y0, y1}};
        while (!stack.empty()) {
            const auto [ylo, yhi] = stack.back();
            stack.pop_back();
            interval(ylo, yhi, stack);
            if (out_.triangles.size() > MAX_TRIANGLE_POINTS) {
                out_.truncated = true;
                return false;
            }
        }
        return true;
    }

    void interval(double ylo, double yhi, std::vector<std::pair<double, double>>& stack) {
        if (active_.empty()) return;
        std::vector<Record> recs;
        recs.reserve(active_.size());
        const double ymid = (ylo + yhi) / 2.0;
        for (const Edge& e : active_) recs.push_back({e.x_at(ymid), e.x_at(ylo), e.x_at(yhi)});
        std::stable_sort(recs.begin(), recs.end(), [](const Record& a, const Record& b) { return total_less(a.xmid, b.xmid); });
        if (splits_left_ > 0 && recs.size() >= 2) {
            std::vector<double> cuts = split_levels(recs, ylo, yhi);
            if (!cuts.empty()) {
                if (cuts.size() > splits_left_) cuts.resize(splits_left_);
                splits_left_ -= cuts.size();
                stack.emplace_back(cuts.back(), yhi);
                for (std::size_t i = cuts.size() - 1; i > 0; --i) stack.emplace_back(cuts[i - 1], cuts[i]);
                stack.emplace_back(ylo, cuts.front());
                return;
            }
        }
        for (std::size_t i = 0; i + 1 < recs.size(); i += 2) {
            const Record& a = recs[i];
            const Record& b = recs[i + 1];
            out_.triangles.insert(out_.triangles.end(), {Vec2{a.xlo, ylo}, Vec2{b.xlo, ylo}, Vec2{b.xhi, yhi},
                                                         Vec2{a.xlo, ylo}, Vec2{b.xhi, yhi}, Vec2{a.xhi, yhi}});
        }
    }

    static std::vector<double> split_levels(const std::vector<Record>& recs, double ylo, double yhi) {
        std::vector<double> cuts;
        for (std::size_t i = 0; i + 1 < recs.size(); ++i) {
            const double zl = recs[i].xlo - recs[i + 1].xlo, zh = recs[i].xhi - recs[i + 1].xhi;
            if (zl <= 0.0 && zh <= 0.0) continue;
            const double s = zl / (zl - zh);
            if (!std::isfinite(s)) continue;
            const double yc = ylo + s * (yhi - ylo);
            if (ylo < yc && yc < yhi && yc - ylo > 1e-12 && yhi - yc > 1e-12) cuts.push_back(yc);
        }
        return thinned(std::move(cuts));
    }

    std::vector<Edge> edges_;
    std::vector<Edge> active_;
    std::size_t next_ = 0;
    std::size_t splits_left_ = MAX_SPLITS;
    Triangulation& out_;
};

std::optional<geom::Segment> pair_segment(const geom::PolyVertex& v, Vec2 b) {
    if ((b - v.p).len() <= 1e-9 && std::abs(v.bulge) < geom::BULGE_EPS) return std::nullopt;
    if (std::abs(v.bulge) >= geom::BULGE_EPS) {
        if (auto arc = geom::bulge_to_arc(v.p, b, v.bulge)) return geom::Segment::arc(arc->arc, arc->ccw);
    }
    return geom::Segment::line(v.p, b);
}

void strip(const std::vector<Vec2>& p, double w0, double w1, std::vector<Vec2>& out) {
    const std::size_t m = p.size();
    if (m < 2) return;
    std::vector<Vec2> left(m), right(m);
    for (std::size_t i = 0; i < m; ++i) {
        const double hw = (w0 + (w1 - w0) * static_cast<double>(i) / static_cast<double>(m - 1)) / 2.0;
        const Vec2 d = i + 1 < m ? p[i + 1] - p[i] : p[m - 1] - p[m - 2];
        const double len = std::hypot(d.x, d.y);
        const Vec2 n = len > 1e-9 ? Vec2{-d.y / len, d.x / len} : Vec2{0.0, 0.0};
        left[i] = p[i] + n * hw;
        right[i] = p[i] - n * hw;
    }
    for (std::size_t i = 1; i < m; ++i) {
        out.insert(out.end(), {left[i - 1], right[i - 1], right[i], left[i - 1], right[i], left[i]});
    }
}

}  // namespace

Triangulation triangulate_evenodd(const std::vector<Ring>& rings) {
    Triangulation out;
    std::vector<Edge> edges;
    if (!collect_edges(rings, edges)) {
        out.truncated = true;
        return out;
    }
    if (edges.empty()) return out;
    std::vector<double> ys;
    ys.reserve(edges.size() * 2);
    for (const Edge& e : edges) ys.insert(ys.end(), {e.lo.y, e.hi.y});
    const std::vector<double> levels = thinned(std::move(ys));
    if (levels.size() < 2) return out;
    Sweep(std::move(edges), out).run(levels);
    return out;
}

void sample_within(const geom::Segment& segment, std::size_t& budget, std::vector<Vec2>& out, double tolerance) {
    if (budget == 0) {
        out.push_back(segment.start());
        out.push_back(segment.end());
        return;
    }
    const std::size_t before = out.size();
    segment.tessellate(tolerance, out);
    budget -= std::min(budget, out.size() - before);
}

std::vector<Vec2> wide_polyline(const doc::LwPolyline& lw, double tolerance) {
    std::vector<Vec2> out;
    std::size_t budget = POLYLINE_POINT_BUDGET;
    const std::size_t n = lw.vertices.size();
    const std::size_t pairs = lw.closed ? n : (n == 0 ? 0 : n - 1);
    std::vector<Vec2> pts;
    for (std::size_t i = 0; i < pairs; ++i) {
        const geom::PolyVertex& v = lw.vertices[i];
        const auto seg = pair_segment(v, lw.vertices[(i + 1) % n].p);
        if (!seg) continue;
        const double w0 = lw.const_width > 0.0 ? lw.const_width : v.start_width;
        const double w1 = lw.const_width > 0.0 ? lw.const_width : v.end_width;
        pts.clear();
        sample_within(*seg, budget, pts, tolerance);
        strip(pts, w0, w1, out);
    }
    return out;
}

}  // namespace quorvane::render::fill
