// Linetypes: the dash patterns that lines are drawn with.
//
// A pattern is a list of elements: a positive length is a dash, a negative one
// a gap and zero a dot; an element may also carry an embedded text or shape.
// An empty pattern is a continuous line, as are the built-in "ByBlock",
// "ByLayer" and "Continuous" records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::doc {

struct DashElement {
    double length = 0.0;
    // The embedded text, and the text style (or shape file) it is drawn with.
    std::optional<std::string> text;
    std::optional<std::string> style;
    double scale = 1.0;
    double rotation = 0.0;
    double offset_x = 0.0;
    double offset_y = 0.0;
    // The shape number of an embedded shape.
    std::optional<std::uint16_t> shape;
    // How rotation and embedded data are to be read, as the linetype file says.
    std::uint8_t flags = 0;

    bool operator==(const DashElement&) const = default;
};

struct Linetype {
    std::string name;
    std::string description;
    std::vector<DashElement> pattern;

    // A plain dash pattern: one element per length, in order.
    static Linetype simple(std::string name, std::string description, std::span<const double> lengths);

    bool operator==(const Linetype&) const = default;
};

}  // namespace quorvane::doc
