// Paper: the named paper sizes, the sheet of a layout (its size in paper
// units, printable area and millimetres per unit), the paper unit of the
// layout holding an entity, the default page of model space, and the plot
// settings of a page setup reduced to what export and preview need.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/page_setup.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::paper {

struct PaperSize {
    std::string_view name;
    std::array<std::string_view, 4> aliases;  // unused entries are empty
    double width_mm;   // portrait: width <= height
    double height_mm;
    bool inches;
};

extern const std::array<PaperSize, 25> PAPER_SIZES;

struct Sheet {
    // Printable area in paper units, origin at the sheet's lower-left corner.
    geom::Bounds2 printable;
    // Width and height in paper units, as oriented.
    geom::Vec2 size;
    double unit_mm = 1.0;  // 1 or 25.4
};

struct SavedPlot {
    std::optional<geom::Bounds2> window;
    bool fit = false;
    bool use_scale = false;
    double scale = 1.0;
    bool center = false;
};

// The row whose name or alias matches, ignoring white space, hyphens,
// underscores and ASCII case; none for no match or an empty query.
const PaperSize* paper_size(std::string_view name);
// The sheet of the layout of that name (exact name first, then ASCII case ignored).
std::optional<Sheet> sheet(const doc::Drawing& drawing, std::string_view layout);
// The sheet a page setup gives in a drawing.
Sheet sheet_of(const doc::Drawing& drawing, const doc::PageSetup& setup);
// Millimetres per paper unit of the layout holding the entity; MEASUREMENT decides otherwise.
double unit_mm_of(const doc::Drawing& drawing, doc::Handle handle);
// The default page of model space, its paper chosen from INSUNITS or MEASUREMENT.
doc::PageSetup model_page(const doc::Drawing& drawing);
SavedPlot saved_plot(const doc::PageSetup& setup);

}  // namespace quorvane::render::paper
