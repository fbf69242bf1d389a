// Block definitions: named collections of entities that block references
// place into the drawing. The drawing holds each definition behind a shared
// pointer in its block map, and the definition's entity store shares its
// chunks, so copying a drawing copies no block contents.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "quorvane/doc/store/store.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// The associative-array data of a block made by the array commands; defined
// with the array parameters in array.hpp.
struct AssocArrayData;

struct Block {
    std::string name;
    EntityStore entities;
    geom::Vec3 base_point;
    // A block read from a file takes it from its BLOCK record.
    std::string description;
    // The referenced file of an external reference.
    std::optional<std::string> xref_path;
    // Present only for blocks that hold an associative array.
    std::shared_ptr<const AssocArrayData> array_data;
    // The insertion-units code of the block (0 unitless, as DXF numbers them).
    std::uint8_t units = 0;

    bool anonymous = false;
    bool explodable = true;
    // An external reference attached as an overlay.
    bool overlay = false;
    bool has_attributes = false;
    bool xref_dependent = false;
    bool xref_resolved = false;
    // References to it become annotative when they are added.
    bool annotative = false;

    // An empty definition; anonymous exactly when the name starts with "*".
    static Block make(std::string name);
};

}  // namespace quorvane::doc
