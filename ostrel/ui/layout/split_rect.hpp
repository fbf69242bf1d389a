#pragma once
// Dividing a rectangle between the two children of a split. Rectangles here are
// (left, top, right, bottom) in points.

#include <array>
#include <optional>

#include "ostrel/ui/layout/geometry.hpp"

namespace ostrel::ui::geometry {

using Edges = std::array<float, 4>;

struct SplitLayout {
    Edges first{};
    Edges divider{};
    Edges second{};
    float first_extent = 0.0F;  // along the axis
    float available = 0.0F;     // the extent less the divider
};

// None when a coordinate is not finite, the rectangle is inverted, the divider width or
// the margin is negative or not finite, or the size value is not finite.
std::optional<SplitLayout> split_rect(const Edges& rect, SplitAxis axis, SplitSize size, float divider, float margin);

}  // namespace ostrel::ui::geometry
