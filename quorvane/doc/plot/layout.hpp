// Layouts: the paper-space sheets of a drawing, each with its own entities,
// page setup and coordinate systems. The drawing lists them by tab order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/plot/page_setup.hpp"
#include "quorvane/doc/store/store.hpp"
#include "quorvane/doc/store/view_records.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::doc {

// The part of a layout's sheet its paper-space view last showed, kept so a
// layout reopens where it was left.
struct PaperView {
    geom::Vec2 center;
    double height = 0.0;

    bool operator==(const PaperView&) const = default;
};

struct Layout {
    std::string name;
    std::uint32_t tab_order = 0;
    PageSetup page_setup;
    EntityStore paper;
    std::vector<Ucs> ucs_list;
    std::optional<Ucs> current_ucs;
    // The paper limits and the last computed extents, as files carry them.
    std::optional<geom::Bounds2> limits;
    std::optional<geom::Bounds2> extents;
    // None until a view of the sheet was stored (files carry it).
    std::optional<PaperView> paper_view;

    static Layout make(std::string name, std::uint32_t tab_order);
};

}  // namespace quorvane::doc
