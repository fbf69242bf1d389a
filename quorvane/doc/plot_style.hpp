// Plot style tables: how objects are plotted by colour or by named style.
//
// The drawing keeps its own copies of tables in a list; their names need not
// be unique.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/color/color.hpp"

namespace quorvane::doc {

enum class PlotStyleKind : std::uint8_t { ColorDependent, Named };
enum class EndStyle : std::uint8_t { Object, Butt, Square, Round, Diamond };
enum class JoinStyle : std::uint8_t { Object, Miter, Bevel, Round, Diamond };
enum class FillStyle : std::uint8_t {
    Object, Solid, Checkerboard, Crosshatch, Diamonds, HorizontalBars, SlantLeft, SlantRight, SquareDots,
    VerticalBars
};

struct PlotStyle {
    std::string name;
    std::string description;
    std::optional<color::Rgb> color;  // none: the object's own colour
    bool grayscale = false;
    std::uint8_t screening = 100;  // percent ink; 100 leaves the colour as it is
    std::optional<std::string> linetype;
    std::optional<std::uint16_t> lineweight;  // hundredths of a millimetre
    EndStyle end = EndStyle::Object;
    JoinStyle join = JoinStyle::Object;
    FillStyle fill = FillStyle::Object;

    bool operator==(const PlotStyle&) const = default;
};

struct PlotStyleTable {
    std::string name;  // also the file name, "default.ctb"
    std::string description;
    PlotStyleKind kind = PlotStyleKind::ColorDependent;
    // For a colour-dependent table, position n (from 1) is the style of colour index n.
    std::vector<PlotStyle> styles;

    bool operator==(const PlotStyleTable&) const = default;
};

}  // namespace quorvane::doc
