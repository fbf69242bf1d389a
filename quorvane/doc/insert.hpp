// Block references.
//
// A block reference places a block definition, looked up by name in the
// drawing, with its own insertion point, scale and rotation, optionally as a
// rectangular grid of copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Insert {
    std::string block;
    geom::Vec3 insert;
    geom::Vec3 scale{1.0, 1.0, 1.0};
    double rotation = 0.0;
    std::uint32_t cols = 1;
    std::uint32_t rows = 1;
    double col_spacing = 0.0;
    double row_spacing = 0.0;

    bool operator==(const Insert&) const = default;

    static constexpr std::string_view record_name = "Insert";
    static constexpr auto fields() {
        return record::fields(record::field("block", &Insert::block),
                              record::field("insert", &Insert::insert),
                              record::field("scale", &Insert::scale, record::dflt),
                              record::field("rotation", &Insert::rotation, record::dflt),
                              record::field("cols", &Insert::cols, record::dflt),
                              record::field("rows", &Insert::rows, record::dflt),
                              record::field("colSpacing", &Insert::col_spacing, record::dflt),
                              record::field("rowSpacing", &Insert::row_spacing, record::dflt));
    }
};

}  // namespace quorvane::doc
