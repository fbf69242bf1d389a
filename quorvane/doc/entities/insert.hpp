// Block references.
//
// A block reference places a block definition, looked up by name in the
// drawing, with its own insertion point, scale and rotation, optionally as a
// rectangular grid of copies, and carries the attributes of that placement.
// The grid counts are kept as read, however large: whatever expands the grid
// bounds the work itself instead of allocating one item per copy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/attrib.hpp"
#include "quorvane/doc/entities/xclip.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Insert {
    std::string block{};
    // Only x and y place the block; z is carried.
    geom::Vec3 insert{};
    // Along the block's own axes; a negative factor mirrors. z is carried.
    geom::Vec3 scale{1.0, 1.0, 1.0};
    double rotation = 0.0;
    // In drawing coordinates, independent of the placement.
    std::vector<Attrib> attribs{};
    // The copy in column i and row j is moved by (i * col_spacing,
    // j * row_spacing) turned by `rotation`; spacings are not scaled.
    std::uint32_t cols = 1;
    std::uint32_t rows = 1;
    double col_spacing = 0.0;
    double row_spacing = 0.0;
    // In block coordinates.
    std::optional<ClipBoundary> clip{};

    // The placement matrix from block coordinates (about `base`, the block
    // definition's base point) to the drawing. The grid offset and the clip are
    // left to the callers.
    geom::Mat3 transform(geom::Vec2 base) const;

    bool operator==(const Insert&) const = default;

    static constexpr std::string_view record_name = "Insert";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("block", &Insert::block),
                              record::field("insert", &Insert::insert),
                              record::field("scale", &Insert::scale, dflt),
                              record::field("rotation", &Insert::rotation, dflt),
                              record::field("attribs", &Insert::attribs, dflt),
                              record::field("cols", &Insert::cols, dflt),
                              record::field("rows", &Insert::rows, dflt),
                              record::field("colSpacing", &Insert::col_spacing, dflt),
                              record::field("rowSpacing", &Insert::row_spacing, dflt),
                              record::field("clip", &Insert::clip, dflt | record::skip_none));
    }
};

}  // namespace quorvane::doc
