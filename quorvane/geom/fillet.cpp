#include "quorvane/geom/fillet.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "quorvane/base/numeric.hpp"

namespace quorvane::geom::fillet {

namespace {

constexpr std::size_t CHUNK_SEGMENTS = 16;
constexpr double BOX_GROW = 1e-9;
constexpr double SLACK = 1e-9;
constexpr double TINY = 1e-300;
constexpr std::size_t MAX_RECORDED = 512;
constexpr int NEWTON_STEPS = 40;
constexpr std::uint64_t REFINE_COST = 128;
constexpr double PARAM_MERGE = 1e-9;

// Samples first..last of a run (16 segments or fewer) and the box of their points.
struct Chunk {
    std::size_t first = 0;
    std::size_t last = 0;
    Bounds2 box;
};

std::vector<Chunk> chunks_of(const Run& run) {
    std::vector<Chunk> out;
    for (std::size_t first = 0; first + 1 < run.size(); first += CHUNK_SEGMENTS) {
        Chunk c{first, std::min(first + CHUNK_SEGMENTS, run.size() - 1), {}};
        for (std::size_t k = c.first; k <= c.last; ++k) c.box.extend(run[k].p);
        c.box.min -= Vec2{BOX_GROW, BOX_GROW};
        c.box.max += Vec2{BOX_GROW, BOX_GROW};
        out.push_back(c);
    }
    return out;
}

bool boxes_touch(const Bounds2& a, const Bounds2& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

double clamp01(double t) { return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t); }

// The crossing of segments a0-a1 and b0-b1 as (s, t) along each, if any.
std::optional<std::pair<double, double>> segment_crossing(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1) {
    const Vec2 da = a1 - a0;
    const Vec2 db = b1 - b0;
    const double c = da.cross(db);
    if (!(std::fabs(c) > TINY)) return std::nullopt;
    const Vec2 w = b0 - a0;
    const double s = w.cross(db) / c;
    const double t = w.cross(da) / c;
    const double lo = -SLACK;
    const double hi = 1.0 + SLACK;
    if (!(s >= lo && s <= hi && t >= lo && t <= hi)) return std::nullopt;
    return std::pair{clamp01(s), clamp01(t)};
}

// One curve of the search with its offset distance and difference step.
struct Side {
    const TanCurve& curve;
    ParamRange range;
    double d;
    double h;

    double clamp(double u) const { return range.bounded ? std::clamp(u, range.lo, range.hi) : u; }
    std::optional<Vec2> offset(double u) const { return curve.offset(u, d); }
    // Central difference of the offset; none where it cannot be taken.
    std::optional<Vec2> slope(double u) const {
        const double lo = clamp(u - h);
        const double hi = clamp(u + h);
        if (!(hi - lo > 0.0)) return std::nullopt;
        std::optional<Vec2> p0 = offset(lo);
        std::optional<Vec2> p1 = offset(hi);
        if (!p0 || !p1) return std::nullopt;
        return (*p1 - *p0) / (hi - lo);
    }
};

double step_for(const ParamRange& r) { return nan_max((r.hi - r.lo) * 1e-7, 1e-12); }

// Newton's method on offset_a(pa) = offset_b(pb), and the fit it converges to.
class Refiner {
public:
    Refiner(Side a, Side b, double tau) : a_(a), b_(b), tau_(tau) {}

    std::optional<CornerFit> refine(double pa, double pb) const {
        for (int step = 0; step < NEWTON_STEPS; ++step) {
            std::optional<Vec2> oa = a_.offset(pa);
            std::optional<Vec2> ob = b_.offset(pb);
            if (!oa || !ob) return std::nullopt;
            const Vec2 f = *oa - *ob;
            if (f.len() <= 1e-6 * tau_) break;
            std::optional<Vec2> ja = a_.slope(pa);
            std::optional<Vec2> jb = b_.slope(pb);
            if (!ja || !jb) return std::nullopt;
            // Ja·Δa − Jb·Δb = −F, by Cramer's rule.
            const Vec2 c2 = -*jb;
            const Vec2 r = -f;
            const double det = ja->cross(c2);
            if (!(std::fabs(det) > TINY)) break;
            const double step_a = r.cross(c2) / det;
            const double step_b = ja->cross(r) / det;
            if (!std::isfinite(step_a) || !std::isfinite(step_b)) return std::nullopt;
            pa = a_.clamp(pa + step_a);
            pb = b_.clamp(pb + step_b);
        }
        return validate(pa, pb);
    }

    // Whether two fits are the same circle found twice (for instance at the seam
    // of a circle's parameter).
    bool same(const CornerFit& x, const CornerFit& y) const {
        const double tol = 1000.0 * tau_;
        if (!std::isfinite(tol)) return false;
        return x.center.dist(y.center) <= tol && x.point_a.dist(y.point_a) <= tol &&
               x.point_b.dist(y.point_b) <= tol;
    }

private:
    std::optional<CornerFit> validate(double pa, double pb) const {
        std::optional<Vec2> oa = a_.offset(pa);
        std::optional<Vec2> ob = b_.offset(pb);
        if (!oa || !ob || !(oa->dist(*ob) <= tau_) || !std::isfinite(pa) || !std::isfinite(pb))
            return std::nullopt;
        return CornerFit{a_.curve.point(pa), b_.curve.point(pb), *oa, pa, pb};
    }

    Side a_;
    Side b_;
    double tau_;
};

// Sorts and thins the crossings of one pair of runs, then refines each into
// `results`. False when the search must end (budget or result limit reached).
bool refine_pair(const Refiner& refiner, std::vector<std::pair<double, double>> found,
                 std::vector<CornerFit>& results, Budget& budget) {
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        if (total_less(x.first, y.first)) return true;
        if (total_less(y.first, x.first)) return false;
        return total_less(x.second, y.second);
    });
    std::optional<std::pair<double, double>> last;
    for (const auto& c : found) {
        if (last && std::fabs(c.first - last->first) <= PARAM_MERGE &&
            std::fabs(c.second - last->second) <= PARAM_MERGE)
            continue;
        last = c;
        if (!budget.take(REFINE_COST)) return false;
        std::optional<CornerFit> fit = refiner.refine(c.first, c.second);
        if (!fit) continue;
        if (std::any_of(results.begin(), results.end(), [&](const CornerFit& r) { return refiner.same(r, *fit); }))
            continue;
        results.push_back(*fit);
        if (results.size() >= MAX_RESULTS) return false;
    }
    return true;
}

// The box to search: hints and both curves, grown so that fillets reaching a
// little beyond the curves are still found. None when nothing finite is there.
struct SearchBox {
    Bounds2 box;
    double size = 0.0;
};

std::optional<SearchBox> search_box(const TanCurve& a, const TanCurve& b, std::span<const Vec2> hints,
                                    double radius) {
    Bounds2 box = Bounds2::from_points(hints);
    box.extend(a.extent());
    box.extend(b.extent());
    if (box.is_empty() || !std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x) ||
        !std::isfinite(box.max.y))
        return std::nullopt;
    const double size = std::max({box.width(), box.height(), radius});
    const double grow = 0.25 * std::max(size, 1e-9) + 2.0 * radius;
    box.min -= Vec2{grow, grow};
    box.max += Vec2{grow, grow};
    return SearchBox{box, size};
}

}  // namespace

std::vector<Run> sample(const TanCurve& curve, double lo, double hi, double d) {
    const std::size_t n = curve.sample_intervals();
    std::vector<Run> runs;
    Run current;
    auto close_run = [&] {
        if (current.size() >= 2) runs.push_back(std::move(current));
        current.clear();
    };
    for (std::size_t i = 0; i <= n; ++i) {
        const double u = lo + static_cast<double>(i) * (hi - lo) / static_cast<double>(n);
        if (std::optional<Vec2> p = curve.offset(u, d)) {
            current.push_back({u, *p});
        } else {
            close_run();
        }
    }
    close_run();
    return runs;
}

std::vector<std::pair<double, double>> crossings(const Run& a, const Run& b, Budget& budget) {
    std::vector<std::pair<double, double>> out;
    const std::vector<Chunk> ca = chunks_of(a);
    const std::vector<Chunk> cb = chunks_of(b);
    for (const Chunk& x : ca) {
        for (const Chunk& y : cb) {
            if (!budget.take(1)) return out;
            if (!boxes_touch(x.box, y.box)) continue;
            for (std::size_t i = x.first; i < x.last; ++i) {
                for (std::size_t j = y.first; j < y.last; ++j) {
                    if (!budget.take(1)) return out;
                    auto st = segment_crossing(a[i].p, a[i + 1].p, b[j].p, b[j + 1].p);
                    if (!st) continue;
                    out.emplace_back(a[i].u + st->first * (a[i + 1].u - a[i].u),
                                     b[j].u + st->second * (b[j + 1].u - b[j].u));
                    if (out.size() > MAX_RECORDED) return out;
                }
            }
        }
    }
    return out;
}

std::vector<CornerFit> tangent_circles(const TanCurve& a, const TanCurve& b, std::span<const Vec2> hints,
                                       double radius) {
    std::vector<CornerFit> results;
    if (!std::isfinite(radius) || radius < 0.0) return results;
    std::optional<SearchBox> sb = search_box(a, b, hints, radius);
    if (!sb) return results;
    std::optional<ParamRange> ra = a.range(sb->box);
    std::optional<ParamRange> rb = b.range(sb->box);
    if (!ra || !rb) return results;

    const double tau = 1e-9 * std::max(sb->size, 1.0);
    static constexpr std::pair<double, double> SIGNS[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const std::span<const std::pair<double, double>> signs =
        radius == 0.0 ? std::span<const std::pair<double, double>>(SIGNS, 1) : std::span(SIGNS);
    Budget budget;
    for (auto [sa, sb_sign] : signs) {
        // With radius 0 the one pass searches the curves themselves.
        const double da = radius == 0.0 ? 0.0 : sa * radius;
        const double db = radius == 0.0 ? 0.0 : sb_sign * radius;
        const Refiner refiner(Side{a, *ra, da, step_for(*ra)}, Side{b, *rb, db, step_for(*rb)}, tau);
        const std::vector<Run> runs_a = sample(a, ra->lo, ra->hi, da);
        const std::vector<Run> runs_b = sample(b, rb->lo, rb->hi, db);
        for (const Run& x : runs_a) {
            for (const Run& y : runs_b) {
                std::vector<std::pair<double, double>> found = crossings(x, y, budget);
                if (budget.used_up()) return results;
                if (!refine_pair(refiner, std::move(found), results, budget)) return results;
            }
        }
    }
    return results;
}

}  // namespace quorvane::geom::fillet
