// Multiline text entities.
//
// An MText holds its contents with their inline format codes as entered; the
// text layout reads the codes. It is placed by an attachment point on its
// bounding rectangle and may be set in columns. Like the single-line text, the
// record keeps odd values (an attachment point outside 1 to 9, a column count
// that disagrees with the heights) unchanged, so that files round-trip.
// Multiline attributes and multileaders hold the same record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

enum class MTextColumnType : std::uint8_t {
    Static,   // every column is `height` high
    Dynamic,  // each column takes its height from `heights`, unless automatic
};

constexpr auto record_enum(MTextColumnType) {
    return std::array{std::pair{MTextColumnType::Static, std::string_view{"static"}},
                      std::pair{MTextColumnType::Dynamic, std::string_view{"dynamic"}}};
}

struct MTextColumns {
    MTextColumnType kind = MTextColumnType::Static;
    std::uint16_t count = 0;
    double gutter = 0.0;
    double height = 0.0;
    // Dynamic columns only: the heights come from the layout, not `heights`.
    bool auto_height = false;
    // Dynamic columns without automatic height, in column order.
    std::vector<double> heights{};
    bool flow_reversed = false;

    bool operator==(const MTextColumns&) const = default;

    static constexpr std::string_view record_name = "MTextColumns";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("type", &MTextColumns::kind, dflt),
                              record::field("count", &MTextColumns::count, dflt),
                              record::field("gutter", &MTextColumns::gutter, dflt),
                              record::field("height", &MTextColumns::height, dflt),
                              record::field("autoHeight", &MTextColumns::auto_height, dflt),
                              record::field("heights", &MTextColumns::heights, dflt | record::skip_none),
                              record::field("flowReversed", &MTextColumns::flow_reversed, dflt));
    }
};

struct MText {
    // Where the attachment point lies.
    geom::Vec3 insert{};
    double height = 0.0;
    // Width of the reference rectangle (of each column with columns); 0 for none.
    double width = 0.0;
    // 1 to 9: top left, top centre, top right, middle left ... bottom right.
    std::uint8_t attach = 1;
    // The text's X direction; the record keeps no direction vector.
    double rotation = 0.0;
    std::string style{standard()};
    std::string contents{};
    double line_spacing = 1.0;
    // Exact spacing; otherwise the factor's spacing is a minimum.
    bool line_spacing_exact = false;
    std::optional<MTextColumns> columns{};

    bool operator==(const MText&) const = default;

    static constexpr std::string_view record_name = "MText";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("insert", &MText::insert),
                              record::field("height", &MText::height),
                              record::field("width", &MText::width, dflt),
                              record::field("attach", &MText::attach, dflt),
                              record::field("rotation", &MText::rotation, dflt),
                              record::field("style", &MText::style, dflt),
                              record::field("contents", &MText::contents),
                              record::field("lineSpacing", &MText::line_spacing, dflt),
                              record::field("lineSpacingExact", &MText::line_spacing_exact, dflt),
                              record::field("columns", &MText::columns, dflt | record::skip_none));
    }
};

}  // namespace quorvane::doc
