// Image references.
//
// The entity names its image by path; the decoded raster is held apart, in
// the drawing's raster registry, under that same path text.
#pragma once

#include <string>
#include <string_view>

#include "quorvane/base/record.hpp"

namespace quorvane::doc {

struct Image {
    std::string path;

    bool operator==(const Image&) const = default;

    static constexpr std::string_view record_name = "Image";
    static constexpr auto fields() { return record::fields(record::field("path", &Image::path)); }
};

}  // namespace quorvane::doc
