#pragma once
// The number rules every layout check shares. All values are 32-bit floats; NaN fails
// every test, and a zero of either sign counts as zero.

#include <cmath>
#include <optional>

#include "ostrel/ui/docking/model.hpp"

namespace ostrel::ui::docking {

constexpr bool finite_bounded(float v) { return std::isfinite(v) && std::fabs(v) <= MAX_COORD; }
constexpr bool nonneg_amount(float v) { return v >= 0.0F && v <= MAX_COORD; }
constexpr bool positive_amount(float v) { return v > 0.0F && v <= MAX_COORD; }

inline bool valid_rect(const Rect& r) {
    return finite_bounded(r[0]) && finite_bounded(r[1]) && finite_bounded(r[2]) &&
           finite_bounded(r[3]) && r[2] > 0.0F && r[3] > 0.0F;
}

inline bool split_size_value(SplitSize s) {
    if (!nonneg_amount(s.value)) return false;
    return s.kind != SplitSize::Ratio || s.value <= 1.0F;
}

inline bool opt_ok(const std::optional<float>& v, bool (*rule)(float)) { return !v || rule(*v); }

inline bool valid_monitor(const std::optional<Monitor>& m, const std::optional<Size2>& size) {
    if (m) {
        if (!valid_rect(m->rect)) return false;
        if (!(m->scale > 0.0F) || !std::isfinite(m->scale)) return false;
        if (m->work_area && !valid_rect(*m->work_area)) return false;
    }
    if (size) {
        for (float v : *size)
            if (!positive_amount(v)) return false;
    }
    return true;
}

}  // namespace ostrel::ui::docking
