#pragma once
// How wide each tab of a group's header is when the row is too narrow, and which tabs
// move into the overflow menu. The active tab always stays in the row.

#include <cstddef>
#include <utility>
#include <vector>

namespace ostrel::ui::tabs {

struct TabFit {
    std::vector<std::pair<std::size_t, float>> shown;
    std::vector<std::size_t> overflow;
    float more_width = 0.0F;
    friend bool operator==(const TabFit&, const TabFit&) = default;
};

TabFit fit(const std::vector<float>& natural, std::size_t active, float available, float min_width, float more_width);

std::vector<std::pair<std::size_t, float>> squeeze(const std::vector<float>& natural, const std::vector<std::size_t>& which,
                                                   float available, float min_width);

}  // namespace ostrel::ui::tabs
