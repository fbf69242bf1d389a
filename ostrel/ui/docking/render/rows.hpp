#pragma once
// Rows resized against each other (stack entries, groups of a dock column) and the split
// size a resize leaves behind. A row's give is how far it can shrink, its room how far it
// can grow.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel/ui/layout/geometry.hpp"

namespace ostrel::ui::docking {

struct RowItem {
    float size = 0.0F;
    float min = 0.0F;
    float max = 0.0F;
    float give() const { return std::fmax(size - min, 0.0F); }
    float room() const { return std::fmax(max - size, 0.0F); }
    friend bool operator==(const RowItem&, const RowItem&) = default;
};

// How far the boundary below row k may move: (lowest, highest), lowest <= 0 <= highest.
inline std::pair<float, float> row_range(const std::vector<RowItem>& rows, std::size_t k) {
    auto give = [&](std::size_t i) { return i < rows.size() ? rows[i].give() : 0.0F; };
    auto room = [&](std::size_t i) { return i < rows.size() ? rows[i].room() : 0.0F; };
    float above = 0.0F;
    for (std::size_t i = 0; i <= k && i < rows.size(); ++i) above += give(i);
    float below = 0.0F;
    for (std::size_t i = k + 1; i < rows.size(); ++i) below += give(i);
    return {-std::fmin(above, room(k + 1)), std::fmin(below, room(k))};
}

// The new sizes after moving the boundary below row k by d, taken from the rows on the
// far side nearest first.
inline std::vector<float> row_drag(const std::vector<RowItem>& rows, std::size_t k, float d) {
    std::vector<float> out;
    for (const auto& r : rows) out.push_back(r.size);
    if (!std::isfinite(d) || k + 1 >= rows.size()) return out;
    const auto [lo, hi] = row_range(rows, k);
    const float t = std::clamp(d, lo, hi);
    float left = std::fabs(t);
    float taken = 0.0F;
    if (t > 0.0F) {
        for (std::size_t i = k + 1; i < rows.size() && left > 0.0F; ++i) {
            const float cut = std::fmin(rows[i].give(), left);
            out[i] -= cut;
            left -= cut;
            taken += cut;
        }
        out[k] += taken;
    } else {
        for (std::size_t i = k + 1; i-- > 0 && left > 0.0F;) {
            const float cut = std::fmin(rows[i].give(), left);
            out[i] -= cut;
            left -= cut;
            taken += cut;
        }
        out[k + 1] += taken;
    }
    return out;
}

// The split size of a kind for a first part of `first` in `total`; none for a total that
// is not finite and positive or a first part that is not finite.
inline std::optional<geometry::SplitSize> resized(geometry::SplitSize::Kind kind, float first, float total) {
    if (!std::isfinite(first) || !std::isfinite(total) || !(total > 0.0F)) return std::nullopt;
    const float c = std::clamp(first, 0.0F, total);
    switch (kind) {
    case geometry::SplitSize::Ratio: return geometry::SplitSize::ratio(std::clamp(c / total, 0.0F, 1.0F));
    case geometry::SplitSize::FixedFirst: return geometry::SplitSize::fixed_first(c);
    case geometry::SplitSize::FixedSecond: return geometry::SplitSize::fixed_second(total - c);
    }
    return std::nullopt;
}

}  // namespace ostrel::ui::docking
