#include "ostrel/varnic/paint.hpp"

#include <algorithm>
#include <cmath>

namespace ostrel::varnic {

bool has_translucent_stop(const Paint& p) {
    auto any = [](const std::vector<Stop>& stops) {
        return std::any_of(stops.begin(), stops.end(), [](const Stop& s) { return s.opacity != 1.0f; });
    };
    if (const auto* l = std::get_if<LinearGradient>(&p)) return any(l->stops);
    if (const auto* r = std::get_if<RadialGradient>(&p)) return any(r->stops);
    if (const auto* s = std::get_if<SweepGradient>(&p)) return any(s->stops);
    if (const auto* m = std::get_if<MeshGradient>(&p); m && m->patches)
        for (const MeshPatch& patch : *m->patches)
            for (float o : patch.opacities)
                if (o != 1.0f) return true;
    return false;
}

std::optional<Rect> calculate_stroke_bbox(const Stroke& s, const Path& p) {
    auto b = p.bounds();
    if (!b || !std::isfinite(s.width)) return std::nullopt;
    float factor = 1;
    if (s.join == LineJoin::Miter) factor = std::max(factor, s.miter_limit);
    if (s.cap == LineCap::Square) factor = std::max(factor, 1.41421356f);
    float r = s.width / 2 * factor;
    Rect out{b->left - r, b->top - r, b->right + r, b->bottom + r};
    if (!out.is_valid()) return std::nullopt;
    return out;
}

}  // namespace ostrel::varnic
