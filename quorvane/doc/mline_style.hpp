// Multiline styles: the parallel lines, caps and fill of a multiline.
//
// A drawing keeps its styles in a list; every multiline carries its own full
// copy of its style.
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
    color::Color color;
    std::string linetype = "ByLayer";

    bool operator==(const MLineElement&) const = default;

    static constexpr std::string_view record_name = "MLineElement";
    static constexpr auto fields() {
        return record::fields(record::field("offset", &MLineElement::offset),
                              record::field("color", &MLineElement::color),
                              record::field("linetype", &MLineElement::linetype));
    }
};

struct MLineCaps {
    bool line = false;
    bool outer_arc = false;
    bool inner_arcs = false;
    double angle = 1.5707963267948966;  // a square end

    bool operator==(const MLineCaps&) const = default;

    static constexpr std::string_view record_name = "MLineCaps";
    static constexpr auto fields() {
        return record::fields(record::field("line", &MLineCaps::line),
                              record::field("outerArc", &MLineCaps::outer_arc),
                              record::field("innerArcs", &MLineCaps::inner_arcs),
                              record::field("angle", &MLineCaps::angle));
    }
};

struct MLineStyle {
    std::string name;
    std::string description;
    std::vector<MLineElement> elements;
    MLineCaps start_caps;
    MLineCaps end_caps;
    bool joints = false;
    std::optional<color::Color> fill;

    // "STANDARD": two ByLayer lines at offsets 0.5 and -0.5, square open ends.
    static MLineStyle default_style();

    bool operator==(const MLineStyle&) const = default;

    static constexpr std::string_view record_name = "MLineStyle";
    static constexpr auto fields() {
        return record::fields(record::field("name", &MLineStyle::name),
                              record::field("description", &MLineStyle::description),
                              record::field("elements", &MLineStyle::elements),
                              record::field("startCaps", &MLineStyle::start_caps),
                              record::field("endCaps", &MLineStyle::end_caps),
                              record::field("joints", &MLineStyle::joints),
                              record::field("fill", &MLineStyle::fill));
    }
};

}  // namespace quorvane::doc
