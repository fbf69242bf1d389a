#include "ostrel/ui/tabs.hpp"

#include <algorithm>
#include <cmath>

namespace ostrel::ui::tabs {

namespace {
float safe(float v) { return std::isfinite(v) ? std::clamp(v, 0.0F, 1'000'000.0F) : 0.0F; }
float natural_at(const std::vector<float>& natural, std::size_t i) { return i < natural.size() ? safe(natural[i]) : 0.0F; }
float floor_of(float natural, float min_width) { return std::min(natural, min_width); }
float capped(float natural, float min_width, float cap) {
    return std::min(natural, std::max(floor_of(natural, min_width), cap));
}
}  // namespace

std::vector<std::pair<std::size_t, float>> squeeze(const std::vector<float>& natural, const std::vector<std::size_t>& which,
                                                   float available, float min_width) {
    available = safe(available);
    min_width = safe(min_width);
    double sum = 0.0;
    float high = min_width;
    for (auto i : which) {
        sum += natural_at(natural, i);
        high = std::max(high, natural_at(natural, i));
    }
    float cap = high;
    if (sum > available) {
        float low = min_width;
        for (int round = 0; round < 32; ++round) {
            const float mid = low + (high - low) * 0.5F;
            double at_mid = 0.0;
            for (auto i : which) at_mid += capped(natural_at(natural, i), min_width, mid);
            if (at_mid <= available) {
                low = mid;
            } else {
                high = mid;
            }
        }
        cap = low;
    }
    std::vector<std::pair<std::size_t, float>> out;
    float remaining = available;
    for (auto i : which) {
        const float w = std::min(capped(natural_at(natural, i), min_width, cap), remaining);
        remaining = std::max(remaining - w, 0.0F);
        out.emplace_back(i, w);
    }
    return out;
}

TabFit fit(const std::vector<float>& natural, std::size_t active, float available, float min_width, float more_width) {
    available = safe(available);
    min_width = safe(min_width);
    TabFit out;
    const std::size_t n = natural.size();
    if (n == 0) return out;
    double total = 0.0;
    double floors = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        total += natural_at(natural, i);
        floors += floor_of(natural_at(natural, i), min_width);
    }
    if (available >= total) {
        for (std::size_t i = 0; i < n; ++i) out.shown.emplace_back(i, natural_at(natural, i));
        return out;
    }
    if (n == 1) {
        out.shown.emplace_back(0, available);
        return out;
    }
    std::vector<std::size_t> all(n);
    for (std::size_t i = 0; i < n; ++i) all[i] = i;
    if (available >= floors) {
        out.shown = squeeze(natural, all, available, min_width);
        return out;
    }
    out.more_width = std::min(safe(more_width), available);
    const float budget = available - out.more_width;
    const std::size_t kept_active = std::min(active, n - 1);
    std::vector<bool> kept(n, false);
    kept[kept_active] = true;
    double running = floor_of(natural_at(natural, kept_active), min_width);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == kept_active) continue;
        const double f = floor_of(natural_at(natural, i), min_width);
        if (running + f <= budget) {
            running += f;
            kept[i] = true;
        }
    }
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < n; ++i) (kept[i] ? shown : out.overflow).push_back(i);
    out.shown = squeeze(natural, shown, budget, min_width);
    return out;
}

}  // namespace ostrel::ui::tabs
