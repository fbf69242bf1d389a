// Placement of OLE frames, which the model keeps only as raw DXF groups.
//
// An OLE frame is an axis-parallel rectangle: its upper-left corner sits in the
// groups 10/20 and its lower-right corner in 11/21. The embedded object's
// binary data (groups 310, hexadecimal) repeats the corners in its header.
// Reading the corners lets the frame be measured and picked; the transform
// moves it with the rest of a drawing by rewriting those values in place.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "quorvane/doc/entities/common.hpp"
#include "quorvane/geom/mat.hpp"

namespace quorvane::doc {

// One corner coordinate and the position of the tag it came from.
struct OleCornerValue {
    double value = 0.0;
    std::size_t tag = 0;
};

// x1 (code 10), y1 (20), x2 (11), y2 (21).
using OleCorners = std::array<OleCornerValue, 4>;

// The four corner values, or none when any is missing, unreadable or not
// finite. Groups inside "{..." / "}" application groups never supply one.
std::optional<OleCorners> ole_corner_groups(const std::vector<RawTag>& tags);

// Moves the frame by the matrix: the corner values are rewritten, sorted back
// into upper-left and lower-right, and the binary header's copy of the corners
// follows when it still repeats the old ones. No tag is added or removed; a
// frame that cannot be read, or a non-finite result, leaves the tags alone.
// A turn that is not a multiple of a quarter turn, or a shear, keeps the frame
// axis-parallel about its mapped centre.
void ole_frame_transform(std::vector<RawTag>& tags, const geom::Mat3& m);

// Both belong with the extents, which measure a frame by its corners.
namespace extents {
using doc::ole_corner_groups;
using doc::ole_frame_transform;
}  // namespace extents

}  // namespace quorvane::doc
