// Surfaces, and the curve entities that other records keep copies of. A lofted
// surface is made from cross sections, optional guides and an optional path,
// which it holds twice: as handles of drawing entities and as embedded copies.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "dravix/entities/kinds_basic.hpp"
#include "dravix/entities/curve_kinds.hpp"
#include "dravix/entities/kinds_pending.hpp"
#include "dravix/entities/polyline_kinds.hpp"
#include "dravix/entities/spline_kinds.hpp"

namespace dravix {

// An entity kept inside another record: a copy of a drawing entity of one of the
// kinds that can be embedded, common data and geometry included.
struct EmbeddedEntity {
    std::variant<Point, Line, Circle, Arc, Ellipse, LwPolyline, Spline, Ray, XLine, Region> entity;
    bool operator==(const EmbeddedEntity&) const = default;
};

struct Surface {
    enum Kind : std::uint8_t { Other = 0, Lofted = 1 };
    EntityCommon common;
    std::optional<Handle> history;
    std::uint8_t kind = Other;
    // The lofted kind's inputs.
    std::vector<EmbeddedEntity> cross_sections, guides;
    std::optional<EmbeddedEntity> path;
    std::vector<Handle> cross_section_handles, guide_handles;
    std::optional<Handle> path_handle;

    bool is_lofted() const { return kind == Lofted; }
    bool has_embedded_curves() const { return !cross_sections.empty() || !guides.empty() || path.has_value(); }
    bool has_curve_handles() const {
        return !cross_section_handles.empty() || !guide_handles.empty() || path_handle.has_value();
    }
    bool operator==(const Surface&) const = default;
};

}  // namespace dravix
