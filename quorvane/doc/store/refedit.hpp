// The state of an open in-place edit of a block reference.
//
// While such an edit is open, the block's entities stand as copies in the
// space of the reference, which is hidden; a drawing holds at most one edit.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/geom/mat.hpp"

namespace quorvane::doc {

struct WorkItem {
    // The block entity the copy was made from; none for an object that joined
    // the working set during the edit.
    std::optional<Handle> source;
    Handle copy;

    bool operator==(const WorkItem&) const = default;
};

struct RefEdit {
    std::string block;
    std::optional<std::string> space;  // the layout holding the reference; none for model space
    std::vector<WorkItem> working;
    // Context-only copies: the copy's handle, then the block entity's.
    std::vector<std::pair<Handle, Handle>> faded;
    std::vector<Entity> kept;
    Handle insert;
    geom::Mat3 transform;  // block coordinates to the host space
    bool was_visible = true;

    bool operator==(const RefEdit&) const = default;
};

}  // namespace quorvane::doc
