#pragma once
// Resizing a floating window by one edge or corner while the opposite side stays where
// it is, within bounds and size limits. Rectangles here are (left, top, right, bottom).

#include <array>
#include <optional>

namespace ostrel::ui::docking {

using Edges = std::array<float, 4>;
using Point = std::array<float, 2>;

struct SizeLimits {
    float min_width = 0.0F;
    float min_height = 0.0F;
    float max_width = 0.0F;
    float max_height = 0.0F;
};

class AnchoredResize {
public:
    // None for an unusable start: a non-finite or inverted rectangle, a non-finite
    // pointer, or a direction that is not -1, 0 or 1 on each axis (and not 0 on both).
    static std::optional<AnchoredResize> create(const Edges& start, Point pointer, Point direction);

    // The window rectangle for the pointer, or none when the inputs leave no valid size.
    std::optional<Edges> rect(Point pointer, const Edges& bounds, const SizeLimits& limits) const;

    const Edges& start() const { return start_; }
    const Point& grab() const { return grab_; }

private:
    AnchoredResize(Edges start, Point grab, Point direction) : start_(start), grab_(grab), direction_(direction) {}
    Edges start_;
    Point grab_;
    Point direction_;
};

}  // namespace ostrel::ui::docking
