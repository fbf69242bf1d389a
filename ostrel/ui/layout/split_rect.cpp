#include "ostrel/ui/layout/split_rect.hpp"

#include <algorithm>
#include <cmath>

namespace ostrel::ui::geometry {

std::optional<SplitLayout> split_rect(const Edges& r, SplitAxis axis, SplitSize size, float divider, float margin) {
    for (float v : r)
        if (!std::isfinite(v)) return std::nullopt;
    if (r[2] < r[0] || r[3] < r[1]) return std::nullopt;
    if (!std::isfinite(divider) || divider < 0.0F || !std::isfinite(margin) || margin < 0.0F) return std::nullopt;
    if (!std::isfinite(size.value)) return std::nullopt;
    const bool h = axis == SplitAxis::Horizontal;
    const float start = h ? r[0] : r[1];
    const float extent = h ? r[2] - r[0] : r[3] - r[1];
    const float gap = std::min(divider, extent);
    const float available = extent - gap;
    float asked = size.value;
    if (size.kind == SplitSize::Ratio) asked = size.value * available;
    if (size.kind == SplitSize::FixedSecond) asked = available - size.value;
    const float m = std::min(margin, available / 2.0F);
    const float first = std::clamp(asked, m, available - m);
    SplitLayout out;
    out.first_extent = first;
    out.available = available;
    const float cut = start + first;
    const float after = cut + gap;
    if (h) {
        out.first = {r[0], r[1], cut, r[3]};
        out.divider = {cut, r[1], after, r[3]};
        out.second = {after, r[1], r[2], r[3]};
    } else {
        out.first = {r[0], r[1], r[2], cut};
        out.divider = {r[0], cut, r[2], after};
        out.second = {r[0], after, r[2], r[3]};
    }
    return out;
}

}  // namespace ostrel::ui::geometry
