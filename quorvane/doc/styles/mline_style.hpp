// Multiline styles: the parallel lines, caps and fill of a multiline.
//
// A drawing keeps its styles in a list; every multiline carries its own full
// copy of its style. Styles are taken as given wherever they are read (JSON
// included); whoever needs the invariants (1 to 16 elements ordered by offset,
// largest first, finite offsets, cap angles between 10 and 170 degrees) calls
// `sanitized`, which repairs a style instead of refusing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/color/color.hpp"

namespace quorvane::doc {

struct MLineElement {
    double offset = 0.0;  // left of the direction of travel is positive
    color::Color color;   // ByLayer
    std::string linetype = "ByLayer";

    bool operator==(const MLineElement&) const = default;

    static constexpr std::string_view record_name = "MLineElement";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("offset", &MLineElement::offset, dflt),
                              record::field("color", &MLineElement::color, dflt),
                              record::field("linetype", &MLineElement::linetype, dflt));
    }
};

struct MLineCaps {
    bool line = false;
    bool outer_arc = false;
    bool inner_arcs = false;
    // Between the cap and the path, in radians.
    double angle = 1.5707963267948966;  // a square end

    bool operator==(const MLineCaps&) const = default;

    static constexpr std::string_view record_name = "MLineCaps";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("line", &MLineCaps::line, dflt),
                              record::field("outerArc", &MLineCaps::outer_arc, dflt),
                              record::field("innerArcs", &MLineCaps::inner_arcs, dflt),
                              record::field("angle", &MLineCaps::angle, dflt));
    }
};

// A default-constructed style is the default style, so that every key a
// JSON object leaves out takes the default style's value.
struct MLineStyle {
    std::string name = "STANDARD";
    std::string description;
    std::vector<MLineElement> elements{MLineElement{0.5, color::Color::by_layer(), "ByLayer"},
                                       MLineElement{-0.5, color::Color::by_layer(), "ByLayer"}};
    MLineCaps start_caps;
    MLineCaps end_caps;
    // A line across the band where two segments meet.
    bool joints = false;
    // Fills the band between the two outermost elements.
    std::optional<color::Color> fill;

    // "STANDARD": two ByLayer lines at offsets 0.5 and -0.5, square open ends.
    static MLineStyle default_style();

    // The style with its elements and cap angles brought within the
    // invariants above; names, flags, fill, colours and linetypes are kept.
    static MLineStyle sanitized(MLineStyle style);

    bool operator==(const MLineStyle&) const = default;

    static constexpr std::string_view record_name = "MLineStyle";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &MLineStyle::name, dflt),
                              record::field("description", &MLineStyle::description, dflt),
                              record::field("elements", &MLineStyle::elements, dflt),
                              record::field("startCaps", &MLineStyle::start_caps, dflt),
                              record::field("endCaps", &MLineStyle::end_caps, dflt),
                              record::field("joints", &MLineStyle::joints, dflt),
                              record::field("fill", &MLineStyle::fill, dflt));
    }
};

}  // namespace quorvane::doc
