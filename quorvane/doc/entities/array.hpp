// The parameters of an associative array: the source block, the grid
// (rectangular or polar), the levels and the item places whose content the
// user replaced. An array is stored as a block reference to an anonymous
// block holding one block reference per item place; `sync_names` checks the
// parameters against that block when a file is read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/store/store.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct RectArray {
    static constexpr std::string_view tag = "rect";
    std::uint32_t cols = 1;
    std::uint32_t rows = 1;
    double col_spacing = 0.0;
    double row_spacing = 0.0;
    double axis_angle = 0.0;
    double row_elevation = 0.0;

    bool operator==(const RectArray&) const = default;
    static constexpr std::string_view record_name = "RectArray";
    static constexpr auto fields() {
        return record::fields(record::field("cols", &RectArray::cols), record::field("rows", &RectArray::rows),
                              record::field("colSpacing", &RectArray::col_spacing),
                              record::field("rowSpacing", &RectArray::row_spacing),
                              record::field("axisAngle", &RectArray::axis_angle, record::dflt),
                              record::field("rowElevation", &RectArray::row_elevation, record::dflt));
    }
};

struct PolarArray {
    static constexpr std::string_view tag = "polar";
    geom::Vec2 center;
    std::uint32_t items = 1;
    double fill = 0.0;
    bool rotate = true;
    std::uint32_t rows = 1;
    double row_spacing = 0.0;
    double row_elevation = 0.0;

    bool operator==(const PolarArray&) const = default;
    static constexpr std::string_view record_name = "PolarArray";
    static constexpr auto fields() {
        return record::fields(record::field("center", &PolarArray::center), record::field("items", &PolarArray::items),
                              record::field("fill", &PolarArray::fill), record::field("rotate", &PolarArray::rotate),
                              record::field("rows", &PolarArray::rows, record::dflt),
                              record::field("rowSpacing", &PolarArray::row_spacing, record::dflt),
                              record::field("rowElevation", &PolarArray::row_elevation, record::dflt));
    }
};

using ArrayKind = std::variant<RectArray, PolarArray>;
constexpr std::string_view record_tag_key(const ArrayKind*) { return "type"; }

// One item place whose content was replaced by the objects of another block.
struct ReplacedItem {
    std::uint32_t i = 0;
    std::uint32_t j = 0;
    std::uint32_t level = 0;
    std::string block;

    bool operator==(const ReplacedItem&) const = default;
    static constexpr std::string_view record_name = "ReplacedItem";
    static constexpr auto fields() {
        return record::fields(record::field("i", &ReplacedItem::i), record::field("j", &ReplacedItem::j),
                              record::field("level", &ReplacedItem::level), record::field("block", &ReplacedItem::block));
    }
};

// One item place: its column (or polar item) i, row j and level.
struct ArrayPlace {
    std::uint32_t i = 0;
    std::uint32_t j = 0;
    std::uint32_t level = 0;
    bool operator==(const ArrayPlace&) const = default;
};

struct ArrayParams {
    static constexpr std::uint64_t MAX_ITEMS = 10'000'000;

    std::string source;
    ArrayKind kind;
    std::uint32_t levels = 1;
    double level_spacing = 0.0;
    std::vector<ReplacedItem> replaced;

    // Non-zero counts with a product of at most MAX_ITEMS, a source name,
    // finite parameters and at most MAX_ITEMS replaced items.
    bool is_valid() const;
    // The item places level by level, then row by row, the column or polar
    // item innermost; none when the parameters are not valid.
    std::optional<std::vector<ArrayPlace>> items() const;
    // Checks the parameters against the entities of the array's block and
    // takes the block names from there; false when they do not fit (replaced
    // names may have changed by then, and the caller drops the parameters).
    bool sync_names(std::span<const Entity* const> entities);
    // The same over a block's store; at most one entity more than the array
    // has places is looked at.
    bool sync_names(const EntityStore& block);

    bool operator==(const ArrayParams&) const = default;
    static constexpr std::string_view record_name = "ArrayParams";
    static constexpr auto fields() {
        return record::fields(record::field("source", &ArrayParams::source), record::field("kind", &ArrayParams::kind),
                              record::field("levels", &ArrayParams::levels, record::dflt),
                              record::field("levelSpacing", &ArrayParams::level_spacing, record::dflt),
                              record::field("replaced", &ArrayParams::replaced, record::dflt));
    }
};

// What an array block carries (Block::array_data): the parameters its items
// are computed from. Shared between drawing copies like the block itself.
struct AssocArrayData {
    ArrayParams params;

    bool operator==(const AssocArrayData&) const = default;
};

}  // namespace quorvane::doc
