#pragma once
// Geometry shared by every layout of the interface library: which way a split divides
// its area and how the divided extent is given to the first child. These travel inside
// stored layouts, so they stay plain values with exact equality.

#include <array>
#include <cstdint>

namespace ostrel::ui::geometry {

enum class SplitAxis : std::uint8_t { Horizontal, Vertical };

// One 32-bit value and the rule that turns it into the first child's extent.
struct SplitSize {
    enum Kind : std::uint8_t { Ratio, FixedFirst, FixedSecond };
    Kind kind = Ratio;
    float value = 0.5F;

    static constexpr SplitSize ratio(float v) { return {Ratio, v}; }
    static constexpr SplitSize fixed_first(float v) { return {FixedFirst, v}; }
    static constexpr SplitSize fixed_second(float v) { return {FixedSecond, v}; }
    friend bool operator==(const SplitSize&, const SplitSize&) = default;
};

// left, top, width, height
using Rect = std::array<float, 4>;
// width, height
using Size2 = std::array<float, 2>;

}  // namespace ostrel::ui::geometry
