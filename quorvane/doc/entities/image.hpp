// Image references: a picture file placed as a parallelogram of pixels.
//
// The entity names its image by path; the decoded raster is held apart, in
// the drawing's raster registry, under that same path text. The image covers
// insert + a * size.x * u + b * size.y * v for a and b in [0, 1]. Clip points
// are in pixel coordinates: from the upper-left corner, along u to the right
// and against v downward, the centre of the upper-left pixel at (0, 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Image {
    // The lower-left corner.
    geom::Vec3 insert;
    // One pixel along the bottom edge, column to column.
    geom::Vec3 u;
    // One pixel along the left edge, from the bottom row toward the top.
    geom::Vec3 v;
    // Columns (x) and rows (y).
    geom::Vec2 size;
    std::string path;
    // The image definition's name; may be empty.
    std::string name;
    // Two points: opposite corners of a rectangle; three or more: a polygon;
    // fewer than two: the whole image.
    std::vector<geom::Vec2> clip;
    bool clipping = false;
    // The display-property bits, carried uninterpreted.
    std::uint16_t display = 7;
    // 0 to 100 in use; larger values are kept as read.
    std::uint8_t brightness = 50;
    std::uint8_t contrast = 50;
    std::uint8_t fade = 0;
    // As kept from the image's definition.
    geom::Vec2 pixel_size{1.0, 1.0};
    std::uint8_t resolution_units = 0;

    // The world point (x and y) of a point in pixel coordinates, as the clip
    // points are given: (-0.5, -0.5) is the upper-left corner of the image and
    // (size.x - 0.5, size.y - 0.5) its lower-right corner.
    geom::Vec2 pixel_point(geom::Vec2 pixel) const {
        return insert.xy() + u.xy() * (pixel.x + 0.5) + v.xy() * (size.y - pixel.y - 0.5);
    }

    bool operator==(const Image&) const = default;

    static constexpr std::string_view record_name = "Image";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("insert", &Image::insert),
                              record::field("u", &Image::u),
                              record::field("v", &Image::v),
                              record::field("size", &Image::size),
                              record::field("path", &Image::path),
                              record::field("name", &Image::name, dflt | skip_none),
                              record::field("clip", &Image::clip, dflt | skip_none),
                              record::field("clipping", &Image::clipping, dflt),
                              record::field("display", &Image::display, dflt),
                              record::field("brightness", &Image::brightness, dflt),
                              record::field("contrast", &Image::contrast, dflt),
                              record::field("fade", &Image::fade, dflt),
                              record::field("pixelSize", &Image::pixel_size, dflt),
                              record::field("resolutionUnits", &Image::resolution_units, dflt));
    }
};

}  // namespace quorvane::doc
