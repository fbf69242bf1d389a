#include "ostrel/ui/docking/resize.hpp"

#include <algorithm>
#include <cmath>

namespace ostrel::ui::docking {

namespace {
bool finite_all(const Edges& e) { return std::all_of(e.begin(), e.end(), [](float v) { return std::isfinite(v); }); }
bool proper(const Edges& e) { return finite_all(e) && e[2] > e[0] && e[3] > e[1]; }
bool unit(float d) { return d == -1.0F || d == 0.0F || d == 1.0F; }

// One axis: the moving edge's new place, or none when the limits leave no room.
std::optional<std::pair<float, float>> axis(float low, float high, float bound_low, float bound_high, float target,
                                            float dir, float min, float max) {
    if (dir == 0.0F) return std::pair{low, high};
    float lo = 0.0F;
    float hi = 0.0F;
    if (dir < 0.0F) {
        lo = std::max(high - max, bound_low);
        hi = high - min;
    } else {
        lo = low + min;
        hi = std::min(low + max, bound_high);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return std::nullopt;
    const float edge = std::clamp(target, lo, hi);
    if (dir < 0.0F) return std::pair{edge, high};
    return std::pair{low, edge};
}
}  // namespace

std::optional<AnchoredResize> AnchoredResize::create(const Edges& start, Point pointer, Point direction) {
    if (!proper(start) || !std::isfinite(pointer[0]) || !std::isfinite(pointer[1])) return std::nullopt;
    if (!unit(direction[0]) || !unit(direction[1]) || (direction[0] == 0.0F && direction[1] == 0.0F)) return std::nullopt;
    const Point grab{pointer[0] - (direction[0] < 0.0F ? start[0] : start[2]),
                     pointer[1] - (direction[1] < 0.0F ? start[1] : start[3])};
    return AnchoredResize(start, grab, direction);
}

std::optional<Edges> AnchoredResize::rect(Point pointer, const Edges& bounds, const SizeLimits& limits) const {
    if (!std::isfinite(pointer[0]) || !std::isfinite(pointer[1]) || !proper(bounds)) return std::nullopt;
    const auto& [mw, mh, max_w, max_h] = limits;
    if (!std::isfinite(mw) || !std::isfinite(mh) || !(mw > 0.0F) || !(mh > 0.0F)) return std::nullopt;
    if (!std::isfinite(max_w) || !std::isfinite(max_h) || max_w < mw || max_h < mh) return std::nullopt;
    const Edges& s = start_;
    if (s[0] < bounds[0] || s[1] < bounds[1] || s[2] > bounds[2] || s[3] > bounds[3]) return std::nullopt;
    if (s[2] - s[0] < mw || s[3] - s[1] < mh) return std::nullopt;
    const Point target{pointer[0] - grab_[0], pointer[1] - grab_[1]};
    if (!std::isfinite(target[0]) || !std::isfinite(target[1])) return std::nullopt;
    auto x = axis(s[0], s[2], bounds[0], bounds[2], target[0], direction_[0], mw, max_w);
    auto y = axis(s[1], s[3], bounds[1], bounds[3], target[1], direction_[1], mh, max_h);
    if (!x || !y) return std::nullopt;
    return Edges{x->first, y->first, x->second, y->second};
}

}  // namespace ostrel::ui::docking
