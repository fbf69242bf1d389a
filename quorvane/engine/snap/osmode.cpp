#include "quorvane/engine/snap/osmode.hpp"

#include <bit>

namespace quorvane::engine::snap {

std::string_view label_of(std::uint32_t mode) {
    static constexpr std::string_view LABELS[] = {
        "Endpoint",  "Midpoint",      "Center",  "Node",    "Quadrant",         "Intersection",          "Insertion",
        "Perpendicular", "Tangent",   "Nearest", "Geometric Center", "Apparent Intersection", "Extension", "Parallel",
    };
    if (!std::has_single_bit(mode)) return "Snap";
    const auto bit = static_cast<std::size_t>(std::countr_zero(mode));
    return bit < std::size(LABELS) ? LABELS[bit] : "Snap";
}

std::string_view deferred_label(std::uint32_t mode) {
    return mode == osmode::PERPENDICULAR ? "Deferred Perpendicular" : "Deferred Tangent";
}

}  // namespace quorvane::engine::snap
