// An SVG document read as a stream of events: one for each layer the document
// declares (an Inkscape layer group) and one for each drawable shape, with the
// transform that takes the shape's own coordinates to millimetres, y up.
//
// No document tree is built: memory grows with the nesting depth and the
// layer list, not with the document. What is not drawn is counted by kind, so
// that the caller can say what was left out. Only the document text is read,
// never style sheets, fonts, images or other files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel/svg/matrix.hpp"
#include "ostrel/svg/path_data.hpp"

namespace ostrel::svg::neutral_document {

using path_data::Point;
using path_data::Subpath;

struct Primitive {
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
    };
    struct Circle {
        double r = 0, cx = 0, cy = 0;
    };
    struct Ellipse {
        double rx = 0, ry = 0, cx = 0, cy = 0;
    };
    struct Line {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct Poly {
        std::vector<Point> points;
        bool closed = false;  // a polygon rather than a polyline
    };
    struct Path {
        std::vector<Subpath> subpaths;
    };
    std::variant<Rect, Circle, Ellipse, Line, Poly, Path> kind;
};

struct Shape {
    std::string layer;
    Primitive primitive;
    Matrix transform;  // own user units to drawing millimetres
};

struct Event {
    struct Layer {
        std::string name;
    };
    std::variant<Layer, Shape> kind;
};

// The kinds of content passed over, in the order they are reported.
enum class Skipped : std::uint8_t { Text, Image, Use, Style, RoundedRect };
inline constexpr std::size_t SKIPPED_KINDS = 5;

struct Document {
    std::vector<std::string> layers;  // as announced
    std::array<std::uint64_t, SKIPPED_KINDS> skipped{};

    std::uint64_t count(Skipped k) const { return skipped[static_cast<std::size_t>(k)]; }
};

// Limits of one walk.
inline constexpr std::size_t MAX_MATRIX_STACK = 64;
inline constexpr std::size_t MAX_SHAPES = 500'000;
inline constexpr std::uint64_t MAX_GEOMETRY = 8'000'000;
inline constexpr std::size_t MAX_POINT_NUMBERS = 200'002;
inline constexpr std::size_t MAX_LAYERS = 255;

// Called once per event in document order; an error text stops the walk.
using Handler = std::function<std::expected<void, std::string>(const Event&)>;

// The completed walk, or the error that ended it.
std::expected<Document, std::string> visit(std::string_view text, const Handler& handler);

}  // namespace ostrel::svg::neutral_document
