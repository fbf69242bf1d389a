// What the PDF drawing of one page shares: where drawing points land on the
// page (points, origin at the lower-left corner, y up), the clip rectangle,
// the layer groups of the document, and the document's font cache.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ostrel/varnic/optional_content.hpp"
#include "quorvane/exporter/space_list.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::exporter::pdf {

class Fonts;

// Geometry beyond this many points from the origin is not written as it is.
inline constexpr double FAR = 10'000'000.0;
inline constexpr double POINTS_PER_MM = 72.0 / 25.4;

struct PageMap {
    geom::Vec2 source;
    geom::Vec2 target;
    double scale = 1.0;             // sheet units per drawing unit
    double points_per_unit = 1.0;   // points per sheet unit

    geom::Vec2 apply(geom::Vec2 p) const {
        return {(target.x + (p.x - source.x) * scale) * points_per_unit,
                (target.y + (p.y - source.y) * scale) * points_per_unit};
    }
};

struct PageState {
    PageMap map;
    geom::Bounds2 clip;  // points
    const std::map<std::uint32_t, ostrel::varnic::OcgId>* groups = nullptr;
    Fonts* fonts = nullptr;
    // Per primitive: the glyph drawn by it, or null.
    std::vector<const PlotText*> texts;
};

}  // namespace quorvane::exporter::pdf
