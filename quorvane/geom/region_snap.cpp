#include "quorvane/geom/region_snap.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>

#include "quorvane/base/numeric.hpp"

namespace quorvane::geom::region {

namespace {

constexpr std::uint64_t SNAP_BUDGET = 5'000'000;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Insertion {
    std::size_t target;
    std::size_t segment;
    double param;
    Vec2 point;
};

struct Candidate {
    std::size_t target;
    std::size_t segment;
    double param;
    Vec2 point;
    double dist;
};

// Searches every other polyline for the nearest touch point of one end, paying
// one unit of `budget` per segment visited.
class EndSearch {
public:
    EndSearch(std::span<const Polyline> polylines, double gap, double merge, std::uint64_t& budget)
        : polylines_(polylines), gap_(gap), merge_(merge), budget_(budget) {}

    // False when the budget ran out during the search: the end stays where it is
    // and no further end is searched.
    bool run(std::size_t own, Vec2 p) {
        best_.reset();
        touches_ = false;
        for (std::size_t t = 0; t < polylines_.size(); ++t) {
            if (t == own) continue;
            const Polyline& other = polylines_[t];
            if (other.size() < 2) {
                if (!pay()) return false;
                continue;
            }
            for (std::size_t k = 0; k + 1 < other.size(); ++k) {
                if (!pay()) return false;
                visit(t, k, other[k], other[k + 1], p);
            }
        }
        return true;
    }

    // The touch point the end should move to, if any.
    std::optional<Candidate> target() const { return touches_ ? std::nullopt : best_; }

private:
    bool pay() {
        if (budget_ == 0) return false;
        --budget_;
        return true;
    }

    void visit(std::size_t t, std::size_t k, Vec2 s, Vec2 e, Vec2 p) {
        if (!finite(s) || !finite(e)) return;
        if (p.x < std::min(s.x, e.x) - gap_ || p.x > std::max(s.x, e.x) + gap_ || p.y < std::min(s.y, e.y) - gap_ ||
            p.y > std::max(s.y, e.y) + gap_)
            return;
        const Vec2 d = e - s;
        const double len2 = d.dot(d);
        double u = len2 <= 1e-18 ? 0.0 : (p - s).dot(d) / len2;
        u = std::clamp(std::isnan(u) ? 0.0 : u, 0.0, 1.0);
        const Vec2 touch = s + d * u;
        const double dist = p.dist(touch);
        if (dist <= merge_) {
            touches_ = true;
        } else if (dist <= gap_ && (!best_ || dist < best_->dist)) {
            best_ = Candidate{t, k, u, touch, dist};
        }
    }

    std::span<const Polyline> polylines_;
    double gap_;
    double merge_;
    std::uint64_t& budget_;
    std::optional<Candidate> best_;
    bool touches_ = false;
};

std::size_t total_segments(std::span<const Polyline> polylines) {
    std::size_t n = 0;
    for (const Polyline& pl : polylines) n += pl.empty() ? 0 : pl.size() - 1;
    return n;
}

void apply_insertions(std::vector<Polyline>& out, std::vector<Insertion>& ins) {
    // Descending order keeps the positions of later insertions valid and leaves
    // several touch points on one segment in ascending order.
    std::sort(ins.begin(), ins.end(), [](const Insertion& a, const Insertion& b) {
        if (a.target != b.target) return a.target > b.target;
        if (a.segment != b.segment) return a.segment > b.segment;
        return total_less(b.param, a.param);
    });
    for (const Insertion& i : ins) {
        Polyline& pl = out[i.target];
        pl.insert(pl.begin() + static_cast<std::ptrdiff_t>(i.segment + 1), i.point);
    }
}

}  // namespace

std::vector<Polyline> snap_ends(std::span<const Polyline> polylines, double gap_tol, double merge_tol) {
    std::vector<Polyline> out(polylines.begin(), polylines.end());
    if (polylines.empty() || !std::isfinite(gap_tol) || !(gap_tol > merge_tol) ||
        total_segments(polylines) > MAX_SEGMENTS)
        return out;

    const bool merge_usable = std::isfinite(merge_tol) && merge_tol >= 0.0;
    std::uint64_t budget = SNAP_BUDGET;
    EndSearch search(polylines, gap_tol, merge_tol, budget);
    std::vector<Insertion> insertions;
    bool exhausted = false;
    for (std::size_t own = 0; own < polylines.size() && !exhausted; ++own) {
        const Polyline& pl = polylines[own];
        if (pl.size() < 2) continue;
        if (merge_usable && pl.front().dist(pl.back()) <= merge_tol) continue;
        for (std::size_t end : {std::size_t{0}, pl.size() - 1}) {
            const Vec2 p = pl[end];
            if (!finite(p)) continue;
            if (!search.run(own, p)) {
                exhausted = true;
                break;
            }
            std::optional<Candidate> c = search.target();
            if (!c) continue;
            out[own][end] = c->point;
            const Polyline& target = polylines[c->target];
            const bool at_vertex = merge_usable && (c->point.dist(target[c->segment]) <= merge_tol ||
                                                    c->point.dist(target[c->segment + 1]) <= merge_tol);
            if (!at_vertex) insertions.push_back({c->target, c->segment, c->param, c->point});
        }
    }
    apply_insertions(out, insertions);
    return out;
}

}  // namespace quorvane::geom::region
