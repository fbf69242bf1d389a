// The LAYOUT object of one layout, model space included: a plot-settings part
// carrying the layout's page setup, a layout part (name, tab order, limits,
// UCS, block record) and the program's own extended data (paper units and
// the stored paper-space view). The OBJECTS section writer calls it once per
// layout after every handle is issued.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/page_setup.hpp"
#include "quorvane/doc/store/view_records.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::sections {

// The paper-space view a layout was read with.
struct PaperView {
    geom::Vec2 center;
    double height = 0.0;
};

// Paper width, height and plot rotation exactly as a file gave them, so an
// unchanged page setup is written back with the same groups.
struct StoredPaper {
    double width = 0.0;
    double height = 0.0;
    std::int64_t rotation = 0;
};

struct LayoutEntry {
    std::string handle;
    std::string name;
    std::string block_record;
    // Must be set; outlives the call.
    const doc::PageSetup* page_setup = nullptr;
    std::uint32_t tab_order = 0;
    std::int64_t flags = 1;
    std::optional<geom::Bounds2> limits;
    std::optional<doc::Ucs> ucs;
    std::optional<PaperView> paper_view;
    std::optional<StoredPaper> stored_paper;
};

// Appends one LAYOUT object owned by `owner`.
void layout_obj(TagWriter& w, const doc::Drawing& drawing, std::string_view owner, const LayoutEntry& entry);

}  // namespace quorvane::io::dxf_write::sections
