#include "quorvane/doc/styles/mline_style.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/base/numeric.hpp"

namespace quorvane::doc {

namespace {

constexpr std::size_t MAX_ELEMENTS = 16;
constexpr double MAX_OFFSET = 1e12;
constexpr double MIN_CAP_ANGLE = 0.17453292519943295;  // 10 degrees
constexpr double MAX_CAP_ANGLE = 2.9670597283903604;   // 170 degrees
constexpr double SQUARE_CAP = 1.5707963267948966;

bool usable(const MLineElement& e) { return std::isfinite(e.offset) && std::fabs(e.offset) < MAX_OFFSET; }

double sane_angle(double a) { return std::isfinite(a) ? std::clamp(a, MIN_CAP_ANGLE, MAX_CAP_ANGLE) : SQUARE_CAP; }

}  // namespace

MLineStyle MLineStyle::default_style() { return MLineStyle{}; }

MLineStyle MLineStyle::sanitized(MLineStyle style) {
    std::erase_if(style.elements, [](const MLineElement& e) { return !usable(e); });
    if (style.elements.size() > MAX_ELEMENTS) style.elements.resize(MAX_ELEMENTS);
    if (style.elements.empty()) style.elements.push_back(MLineElement{});
    // Largest offset first; +0 ranks above -0 and equal offsets keep their order.
    std::stable_sort(style.elements.begin(), style.elements.end(),
                     [](const MLineElement& a, const MLineElement& b) { return total_less(b.offset, a.offset); });
    style.start_caps.angle = sane_angle(style.start_caps.angle);
    style.end_caps.angle = sane_angle(style.end_caps.angle);
    return style;
}

}  // namespace quorvane::doc
