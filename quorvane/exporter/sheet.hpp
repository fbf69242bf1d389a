// Laying out one plotted page, shared by the PDF pages and the PNG and SVG
// plotters: the page setup of the space with the request's overrides, the
// setup a layout saved for plotting merged into the options, the sheet (paper
// size in its own unit, oriented, with its printable area), the scale that
// fits an area into the printable area, and which drawing point lands where.
//
// Three units meet here: drawing units, millimetres (page setups, offsets,
// margins) and sheet units (millimetres on a metric paper, inches on an inch
// paper). A scale is sheet units per drawing unit.
#pragma once

#include <expected>
#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/exporter/options.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::exporter {

struct Sheet {
    geom::Bounds2 area;  // printable area, sheet units, from the sheet's lower-left corner
    geom::Vec2 size;     // sheet units, oriented
    double unit = 1.0;   // millimetres per sheet unit: 1 or 25.4
    doc::PageSetup page;
};

// A drawing point p lands on the sheet at target + (p - source) * scale.
struct Placement {
    geom::Vec2 source;
    geom::Vec2 target;
};

// The layout whose name equals `name` ignoring ASCII case, first in the
// drawing's order; null when none does.
const doc::Layout* find_layout(const doc::Drawing& drawing, std::string_view name);
// The space as the drawing spells it: a layout name matched ignoring ASCII
// case becomes the layout's own name; "no layout `{}`" when nothing matches.
std::expected<doc::Space, io::IoError> resolve_space(const doc::Drawing& drawing, const doc::Space& space);

std::expected<doc::PageSetup, io::IoError> page_for(const doc::Drawing& drawing, const doc::Space& space,
                                                    const PdfOptions& options);
PdfOptions with_saved_setup(const doc::Drawing& drawing, const doc::Space& space, const PdfOptions& options);
std::expected<Sheet, io::IoError> sheet(const doc::Drawing& drawing, const doc::Space& space, const PdfOptions& options);
// The sheet a page setup gives, as `sheet` lays it out.
Sheet sheet_of(const doc::Drawing& drawing, const doc::PageSetup& page);

// Fitted when "fit" says so, or by default for model space.
bool is_fitted(const doc::Space& space, const PdfOptions& options);
double fit_scale(const geom::Bounds2& printable, const geom::Bounds2& area);
Placement placement(const doc::Space& space, const geom::Bounds2& area, bool scaled, const Sheet& sheet,
                    const PdfOptions& options);

// b - a, held at the largest finite value when finite ends overflow.
double span_of(double a, double b);
// The midpoint of a and b without overflow.
double midpoint(double a, double b);
// The centre of a box; (0, 0) for an inverted one.
geom::Vec2 centre_of(const geom::Bounds2& box);

}  // namespace quorvane::exporter
