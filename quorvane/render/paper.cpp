#include "quorvane/render/paper.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"

namespace quorvane::render::paper {

namespace {

// Paper names carry their unit ("... MM)" or "... Inches)"); the setup may say so itself.
bool metric_paper(const doc::PageSetup& setup) {
    if (setup.paper_mm) return *setup.paper_mm;
    const std::string upper = ostrel::base::to_ascii_upper(setup.paper);
    if (upper.find("INCH") != std::string::npos) return false;
    return upper.find("MM") != std::string::npos;
}

}  // namespace

std::optional<Sheet> sheet(const doc::Drawing&, const doc::PageSetup& setup) {
    const double w = setup.width_mm, h = setup.height_mm;
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.0 || h <= 0.0) return std::nullopt;
    const double unit = metric_paper(setup) ? 1.0 : 25.4;
    const double long_side = std::max(w, h) / unit, short_side = std::min(w, h) / unit;
    Sheet s;
    s.width = setup.landscape ? long_side : short_side;
    s.height = setup.landscape ? short_side : long_side;
    s.area_max = {s.width, s.height};
    return s;
}

}  // namespace quorvane::render::paper
