// Annotative objects: objects whose sizes are stored at paper size and drawn
// multiplied by the ratio of the annotation scale in use.
//
// Whoever draws or measures an object asks anno_draw what to do with it and,
// for a factor, draws anno_scaled of it instead. An object is annotative
// exactly when its list of scales is not empty, and only six kinds can be.
#pragma once

#include <variant>

#include "quorvane/doc/styles/anno_scale.hpp"
#include "quorvane/doc/entities/entity.hpp"

namespace quorvane::doc {

class Drawing;

// What to draw for one object at the drawing's current annotation scale.
struct AnnoDraw {
    // Not annotative here: use the object as stored.
    struct Plain {
        bool operator==(const Plain&) const = default;
    };
    // Use anno_scaled of the object with this factor (positive and finite).
    struct Scaled {
        double factor = 1.0;
        bool operator==(const Scaled&) const = default;
    };
    // Leave the object out.
    struct Hidden {
        bool operator==(const Hidden&) const = default;
    };

    std::variant<Plain, Scaled, Hidden> value;

    bool operator==(const AnnoDraw&) const = default;
};

// Text, MText, block references, dimensions, multileaders and hatches.
bool can_be_annotative(const EntityKind& kind);

// With `on`, gives an object of an annotative kind whose list is empty the one
// scale `scale`; an object with scales keeps them. Without, empties the list of
// any object.
void set_annotative(Entity& e, bool on, const AnnoScale& scale);

// Whether a new object becomes annotative because of its style, its block or,
// for a hatch, the header variable HPANNOTATIVE.
bool annotative_by_style(const Drawing& d, const EntityKind& kind);

// Plain, drawn scaled, or hidden when no scale of the object matches the
// current one and ANNOALLVISIBLE is 0. Objects on a layout's paper are drawn at
// paper size (factor 1).
AnnoDraw anno_draw(const Drawing& d, const Entity& e);

// A copy of the object with its paper sizes multiplied by `factor` (1 when
// that is not positive and finite) and the parts hanging off a base point
// moved with them. A dimension gets the factor as its "scale" override and
// loses its stored block, so its geometry is built again.
Entity anno_scaled(const Entity& e, double factor);

}  // namespace quorvane::doc
