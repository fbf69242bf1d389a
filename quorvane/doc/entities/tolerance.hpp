// Feature control frames: a geometric tolerance stated in rows of boxed cells.
//
// The frame's whole content is one text in the frame-text codes (cells
// separated by "%%v", rows by "^J", symbols in the frame font); the frame is
// laid out from that text when it is drawn.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

class Drawing;

struct Tolerance {
    // The left end of the first row, halfway up that row.
    geom::Vec3 insert;
    // Direction of the rows; only x and y count.
    geom::Vec3 dir{1.0, 0.0, 0.0};
    // The dimension style that sets the text size and text style.
    std::string style{standard()};
    std::string text;

    // The text height and the gap the frame is laid out with: from the
    // dimension style (or the default style), scaled by the style's scale or
    // else DIMSCALE, unless the style's text style fixes the height.
    std::pair<double, double> text_size(const Drawing& d) const;

    bool operator==(const Tolerance&) const = default;

    static constexpr std::string_view record_name = "Tolerance";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("insert", &Tolerance::insert),
                              record::field("dir", &Tolerance::dir, dflt),
                              record::field("style", &Tolerance::style, dflt),
                              record::field("text", &Tolerance::text));
    }
};

}  // namespace quorvane::doc
