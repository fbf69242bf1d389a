// Single-line text entities.
//
// A text is one line of characters placed by an insertion point and a
// justification. The record holds what was read or entered, unchecked: the
// text layout and the extents make sense of odd values, so that a file is
// written back exactly as it came. Attributes and attribute definitions hold
// the same record for their single line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// Horizontal justification; the ordinal is the DXF horizontal-justification number.
enum class HAlign : std::uint8_t { Left, Center, Right, Aligned, Middle, Fit };

constexpr auto record_enum(HAlign) {
    return std::array{std::pair{HAlign::Left, std::string_view{"left"}},
                      std::pair{HAlign::Center, std::string_view{"center"}},
                      std::pair{HAlign::Right, std::string_view{"right"}},
                      std::pair{HAlign::Aligned, std::string_view{"aligned"}},
                      std::pair{HAlign::Middle, std::string_view{"middle"}},
                      std::pair{HAlign::Fit, std::string_view{"fit"}}};
}

// Vertical justification; the ordinal is the DXF vertical-justification number.
enum class VAlign : std::uint8_t { Baseline, Bottom, Middle, Top };

constexpr auto record_enum(VAlign) {
    return std::array{std::pair{VAlign::Baseline, std::string_view{"baseline"}},
                      std::pair{VAlign::Bottom, std::string_view{"bottom"}},
                      std::pair{VAlign::Middle, std::string_view{"middle"}},
                      std::pair{VAlign::Top, std::string_view{"top"}}};
}

struct Text {
    // The anchor for left and baseline; the first end of the baseline for
    // aligned and fit.
    geom::Vec3 insert{};
    // The anchor for the other justifications; the second end of the baseline
    // for aligned and fit.
    std::optional<geom::Vec3> align_pt{};
    double height = 0.0;
    std::string value{};
    double rotation = 0.0;
    double width_factor = 1.0;
    double oblique = 0.0;
    std::string style{standard()};
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Baseline;

    // The point the justification pins the text to: `insert` for left and
    // baseline, aligned and fit; otherwise `align_pt`, or `insert` without one.
    geom::Vec3 anchor() const;

    bool operator==(const Text&) const = default;

    static constexpr std::string_view record_name = "Text";
    static constexpr auto fields() {
        return record::fields(record::field("insert", &Text::insert),
                              record::field("alignPt", &Text::align_pt),
                              record::field("height", &Text::height),
                              record::field("value", &Text::value),
                              record::field("rotation", &Text::rotation, record::dflt),
                              record::field("widthFactor", &Text::width_factor, record::dflt),
                              record::field("oblique", &Text::oblique, record::dflt),
                              record::field("style", &Text::style, record::dflt),
                              record::field("halign", &Text::halign, record::dflt),
                              record::field("valign", &Text::valign, record::dflt));
    }
};

}  // namespace quorvane::doc
