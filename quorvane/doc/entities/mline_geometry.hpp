// What a multiline draws: the visible pieces of its element lines between the
// cuts, the end caps, the joint lines across the band and the fill outline.
//
// The result is recomputed from the multiline on every call and never kept in
// it. The renderer draws `lines` with each element's colour and linetype and
// `caps_and_joints` with the multiline's own, and fills `fills` together under
// the even-odd rule; explode and the entity primitives use the same pieces.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// A visible stretch of one element line.
struct MLinePiece {
    // Into the elements of the multiline's style copy, in stored order.
    std::size_t element = 0;
    geom::Vec2 start;
    geom::Vec2 end;

    bool operator==(const MLinePiece&) const = default;
};

struct MLineGeometry {
    std::vector<MLinePiece> lines;
    // The start cap's line and arcs, the end cap's, then the joints by vertex.
    std::vector<geom::Segment> caps_and_joints;
    // Each ring closes on its first point. An open band is one ring, a closed
    // one two rings whose even-odd fill is the band.
    std::vector<std::vector<geom::Vec2>> fills;

    bool empty() const { return lines.empty() && caps_and_joints.empty() && fills.empty(); }
    bool operator==(const MLineGeometry&) const = default;
};

// A stretch [from, to] of distance along one element line on one segment.
using MLineSpan = std::pair<double, double>;

// The visible stretches of an element line of length `len` around the given
// gaps (lo < hi each, already clipped to [0, len]). Overlapping and touching
// gaps merge, and no stretch of 1e-12 or less is made between them.
std::vector<MLineSpan> pieces(std::vector<MLineSpan> gaps, double len);

}  // namespace quorvane::doc
