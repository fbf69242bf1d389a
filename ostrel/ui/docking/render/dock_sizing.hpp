#pragma once
// Edge-dock sizing: fitting column widths into the dock, sharing a column's height
// between its groups, the extra tab area of a group header, and keeping a floating
// rectangle inside its bounds.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include "ostrel/ui/layout/split_rect.hpp"
#include "ostrel/ui/tabs.hpp"

namespace ostrel::ui::docking {

struct ColumnItem {
    float width = 0.0F;
    std::optional<float> least;  // none: never shrunk (an iconic column)
};

// Scales the shrinkable columns together until they fit or reach their least widths.
inline std::vector<float> fit_widths(const std::vector<ColumnItem>& items, float available) {
    std::vector<float> widths;
    for (const auto& i : items) widths.push_back(i.width);
    for (std::size_t round = 0; round < items.size(); ++round) {
        const float total = std::accumulate(widths.begin(), widths.end(), 0.0F);
        if (available >= total) break;
        float shrinkable = 0.0F;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].least && *items[i].least < widths[i]) shrinkable += widths[i];
        if (!(shrinkable > 0.0F)) break;
        const float factor = std::fmax((available - (total - shrinkable)) / shrinkable, 0.0F);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].least && *items[i].least < widths[i]) widths[i] = std::fmax(widths[i] * factor, *items[i].least);
    }
    return widths;
}

struct DockHeights {
    float preferred = 0.0F;
    float least = 0.0F;
    float fill = 0.0F;
};

struct GroupSize {
    std::optional<float> height;
    std::optional<DockHeights> dock;
    float least = 0.0F;
    bool minimized = false;
};

// One height per group of a column with `available` points of body.
inline std::vector<float> group_heights(const std::vector<GroupSize>& groups, float tab_bar, float available) {
    const std::size_t n = groups.size();
    auto finite_height = [&](std::size_t i) { return groups[i].height && std::isfinite(*groups[i].height); };
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < n; ++i)
        if (!groups[i].minimized) open.push_back(i);
    std::vector<std::size_t> stretch;
    for (auto i : open)
        if (!finite_height(i) && groups[i].dock && groups[i].dock->fill > 0.0F) stretch.push_back(i);
    if (stretch.empty())
        for (auto i : open)
            if (!finite_height(i) && !groups[i].dock) stretch.push_back(i);
    if (stretch.empty() && !open.empty()) stretch.push_back(open.back());
    auto in_stretch = [&](std::size_t i) { return std::find(stretch.begin(), stretch.end(), i) != stretch.end(); };
    std::vector<std::size_t> fixed;
    std::vector<std::size_t> flexible;
    for (auto i : open) {
        if (in_stretch(i)) continue;
        fixed.push_back(i);
        if (!finite_height(i)) flexible.push_back(i);
    }
    auto least = [&](std::size_t i) { return groups[i].minimized ? tab_bar : groups[i].least; };
    std::vector<float> base(n, 0.0F);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& g = groups[i];
        if (g.minimized) {
            base[i] = tab_bar;
        } else if (!in_stretch(i)) {
            std::optional<float> wanted;
            if (finite_height(i)) {
                wanted = *g.height;
            } else if (g.dock) {
                wanted = g.dock->preferred;
            }
            base[i] = wanted ? std::fmax(*wanted, g.least) : g.least;
        }
    }
    auto sum_base = [&] { return std::accumulate(base.begin(), base.end(), 0.0F); };
    // First pass: flexible groups down to their floor, nearest the stretching groups first.
    float need = 0.0F;
    for (auto i : stretch) need += groups[i].dock ? std::fmax(groups[i].dock->fill, groups[i].least) : groups[i].least;
    float over = need + sum_base() - available;
    auto distance = [&](std::size_t i) {
        std::size_t best = std::numeric_limits<std::size_t>::max();
        for (auto s : stretch) best = std::min(best, i > s ? i - s : s - i);
        return best;
    };
    std::stable_sort(flexible.begin(), flexible.end(), [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    for (auto i : flexible) {
        if (!(over > 0.0F)) break;
        const float floor = groups[i].dock ? std::fmax(least(i), groups[i].dock->least) : least(i);
        const float cut = std::fmin(std::fmax(base[i] - floor, 0.0F), over);
        base[i] -= cut;
        over -= cut;
    }
    // Second pass: every fixed group proportionally down to its least height.
    float stretch_least = 0.0F;
    for (auto i : stretch) stretch_least += least(i);
    over = stretch_least + sum_base() - available;
    float give = 0.0F;
    for (auto i : fixed) give += std::fmax(base[i] - least(i), 0.0F);
    if (over > 0.0F && give > 0.0F) {
        const float ratio = std::fmin(over, give) / give;
        for (auto i : fixed) base[i] -= std::fmax(base[i] - least(i), 0.0F) * ratio;
    }
    // Third pass: the stretching groups share what is left; a group whose least height
    // exceeds an equal share keeps its least height.
    float free = std::fmax(available - sum_base(), 0.0F);
    std::vector<float> leasts;
    for (auto i : stretch) leasts.push_back(least(i));
    std::sort(leasts.begin(), leasts.end(), std::greater<>());
    float divisor = 1.0F;
    std::size_t count = leasts.size();
    for (float l : leasts) {
        if (count < 2) break;
        if (l <= free / static_cast<float>(count)) {
            divisor = static_cast<float>(count);
            break;
        }
        free -= l;
        --count;
    }
    for (auto i : stretch) base[i] = std::fmax(free / divisor, least(i));
    return base;
}

// Keeps a floating rectangle (left, top, right, bottom) inside usable bounds.
inline geometry::Edges clamp_float(const geometry::Edges& r, const geometry::Edges& bounds) {
    const float bw = bounds[2] - bounds[0];
    const float bh = bounds[3] - bounds[1];
    const bool usable = std::all_of(bounds.begin(), bounds.end(), [](float v) { return std::isfinite(v); }) && bw > 0.0F &&
                        bh > 0.0F && bw <= 1'000'000.0F && bh <= 1'000'000.0F;
    if (!usable) return r;
    const float w = std::fmin(std::fmax(r[2] - r[0], 1.0F), bw);
    const float h = std::fmin(std::fmax(r[3] - r[1], 1.0F), bh);
    const float x = std::fmin(std::fmax(r[0], bounds[0]), bounds[2] - w);
    const float y = std::fmin(std::fmax(r[1], bounds[1]), bounds[3] - h);
    return {x, y, x + w, y + h};
}

struct ExtraFit {
    tabs::TabFit fit;
    float extra = 0.0F;
};

inline constexpr float OVERFLOW_BUTTON = 22.0F;

// The tabs and the application's extra area after them, which counts as one more tab.
inline ExtraFit fit_with_extra(const std::vector<float>& natural, std::size_t active, float available, float extra,
                               float min_tab) {
    if (!(extra > 0.0F)) return {tabs::fit(natural, active, available, min_tab, OVERFLOW_BUTTON), 0.0F};
    std::vector<float> with = natural;
    with.push_back(extra);
    auto both = tabs::fit(with, active, available, min_tab, OVERFLOW_BUTTON);
    if (both.overflow.empty()) {
        float granted = 0.0F;
        if (!both.shown.empty()) {
            if (both.shown.back().first == natural.size()) granted = both.shown.back().second;
            both.shown.pop_back();
        }
        return {std::move(both), granted};
    }
    auto alone = tabs::fit(natural, active, std::fmax(available - std::fmin(extra, min_tab), 0.0F), min_tab, OVERFLOW_BUTTON);
    float used = alone.more_width;
    for (const auto& [i, w] : alone.shown) used += w;
    return {std::move(alone), std::fmax(std::fmin(extra, available - used), 0.0F)};
}

}  // namespace ostrel::ui::docking
