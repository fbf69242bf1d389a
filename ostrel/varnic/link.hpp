// Link annotations and the places they lead to: a point on a page of the document
// (optionally under a name) or a URI.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ostrel/varnic/color.hpp"
#include "ostrel/varnic/geometry.hpp"

namespace ostrel::varnic {

struct XyzDestination {
    std::size_t page_index = 0;
    Point point;
    bool operator==(const XyzDestination&) const = default;
};

struct NamedDestination {
    std::string name;
    XyzDestination destination;
};

using Destination = std::variant<NamedDestination, XyzDestination>;

struct GoToAction {
    Destination destination;
};
struct UriAction {
    std::string uri;
};
using Action = std::variant<GoToAction, UriAction>;

struct LinkBorder {
    Color color;
    float width = 1;
};

struct Quadrilateral {
    Point p[4];
};

struct LinkAnnotation {
    std::optional<Rect> rect;
    std::optional<std::vector<Quadrilateral>> quad_points;
    std::variant<Destination, Action> target;
    std::optional<LinkBorder> border;
};

struct Annotation {
    LinkAnnotation link;
    std::optional<std::string> alt;
    std::optional<std::int32_t> struct_parent;
    std::uint64_t location = 0;
};

}  // namespace ostrel::varnic
