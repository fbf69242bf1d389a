// Circles of a given radius that touch two curves, for the fillet command.
//
// The search is numerical so that it works for any pair of lines, circles,
// ellipses and splines: both curves are offset by ±radius, the offsets are
// sampled into polylines, the sampled offsets are intersected (pruned by boxes
// over chunks of segments), and each crossing is polished by Newton's method
// with finite-difference derivatives. A crossing of the two offsets is the centre
// of a circle touching both curves. With radius 0 the same search gives the
// points where the curves meet. The work is bounded (samples, crossings per pair
// of runs, results and a unit budget for the whole call), since it runs while the
// user picks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "quorvane/geom/tan_curve.hpp"

namespace quorvane::geom::fillet {

struct CornerFit {
    Vec2 point_a;  // where the circle touches the first curve
    Vec2 point_b;  // where it touches the second
    Vec2 center;
    double param_a = 0.0;
    double param_b = 0.0;

    bool operator==(const CornerFit&) const = default;
};

struct Sample {
    double u = 0.0;
    Vec2 p;
};

// Samples at increasing parameters without a gap.
using Run = std::vector<Sample>;

inline constexpr std::size_t MAX_RESULTS = 64;
inline constexpr std::size_t MAX_CROSSINGS_PER_PAIR = 513;
inline constexpr std::uint64_t WORK_BUDGET = 16'000'000;

// Work units shared by one whole search.
class Budget {
public:
    explicit Budget(std::uint64_t units = WORK_BUDGET) : left_(units) {}
    // False, and the budget counts as used up, when fewer than `units` remain.
    bool take(std::uint64_t units) {
        if (left_ < units) {
            left_ = 0;
            spent_ = true;
            return false;
        }
        left_ -= units;
        return true;
    }
    bool used_up() const { return spent_; }

private:
    std::uint64_t left_;
    bool spent_ = false;
};

// The offset of `curve` by signed distance `d`, sampled evenly over lo..hi and cut
// into runs where the offset is undefined. Runs of fewer than two samples are dropped.
std::vector<Run> sample(const TanCurve& curve, double lo, double hi, double d);

// Where two runs cross, as (parameter on a, parameter on b), in search order; at
// most 513. Stops early, with what it has, when the budget is used up.
std::vector<std::pair<double, double>> crossings(const Run& a, const Run& b, Budget& budget);

// Circles of `radius` touching both curves, at most 64, in the order found. The
// hint points (the user's picks) widen the search box, so that an infinite line
// is searched far enough. Empty for a negative or non-finite radius or
// degenerate curves.
std::vector<CornerFit> tangent_circles(const TanCurve& a, const TanCurve& b, std::span<const Vec2> hints,
                                       double radius);

}  // namespace quorvane::geom::fillet
