// The smaller named records a drawing keeps in lists: saved views, user
// coordinate systems, viewport configurations and object groups. They are
// created and used by the view, coordinate-system, viewport and group
// commands and by the file readers; the drawing only holds them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/store/handle.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// A user coordinate system: an origin and two axes given in world space.
struct Ucs {
    std::string name;
    geom::Vec3 origin;
    geom::Vec3 x_axis{1.0, 0.0, 0.0};
    geom::Vec3 y_axis{0.0, 1.0, 0.0};

    bool operator==(const Ucs&) const = default;
};

// A saved view: what part of the drawing a window shows, and from where.
struct NamedView {
    std::string name;
    geom::Vec2 center;
    double width = 1.0;
    double height = 1.0;
    geom::Vec3 target;
    geom::Vec3 direction{0.0, 0.0, 1.0};
    double twist = 0.0;
    // The layer state saved with the view; empty when none.
    std::string layer_state;
    // The paper-space layout the view looks at; none for a model-space view.
    std::optional<std::string> layout;

    bool operator==(const NamedView&) const = default;
};

// One tile of a model-space viewport configuration, in screen fractions
// (0..1) from the lower left, with the view it shows.
struct VportTile {
    geom::Vec2 lower_left;
    geom::Vec2 upper_right{1.0, 1.0};
    geom::Vec2 center;
    double height = 1.0;
    // Width over height of the view; a file without a usable one gives 0.
    double aspect = 1.0;
    // Radians.
    double twist = 0.0;

    bool operator==(const VportTile&) const = default;
};

struct VportConfig {
    std::string name;
    std::vector<VportTile> tiles;

    bool operator==(const VportConfig&) const = default;
};

// A named selection set saved with the drawing.
struct Group {
    std::string name;
    std::string description;
    bool selectable = true;
    std::vector<Handle> members;

    bool operator==(const Group&) const = default;
};

}  // namespace quorvane::doc
