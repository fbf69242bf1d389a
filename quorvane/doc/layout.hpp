// Layouts: the paper-space sheets of a drawing, each with its own entities,
// page setup and coordinate systems. The drawing lists them by tab order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/page_setup.hpp"
#include "quorvane/doc/store.hpp"
#include "quorvane/doc/view_records.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::doc {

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

    static Layout make(std::string name, std::uint32_t tab_order);
};

}  // namespace quorvane::doc
