// Finding plot-style tables by name. A table the drawing keeps hides a built-in
// table of the same name; every part of the program that turns a name into a
// table (rendering, plotting, page setup, the table editor) comes through here so
// they all agree on which table a name means.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/doc/plot/plot_style.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::doc::plotstyle {

// A copy of the table `name` denotes for this drawing: the drawing's first table of
// that name (ASCII letter case ignored, no extension added), else the built-in one.
// A blank name and "none" denote no table.
std::optional<PlotStyleTable> plot_style_table(const Drawing& drawing, std::string_view name);

// The drawing's table names in order, then each built-in name the drawing does not
// already hold (ASCII letter case ignored).
std::vector<std::string> plot_style_table_names(const Drawing& drawing);

}  // namespace quorvane::doc::plotstyle
