// Layers: the named groups every entity belongs to.
//
// A layer gives its entities their colour, linetype and lineweight when those
// are "by layer", and decides whether they are shown, plotted and editable.
// The drawing keeps its layers in a list in insertion order; names are unique
// ignoring ASCII letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/styles/lineweight.hpp"

namespace quorvane::doc {

struct Layer {
    std::string name = "0";
    color::Color color = color::Color::index(7);
    std::string linetype = "Continuous";
    Lineweight lineweight = Lineweight::Default;
    bool on = true;
    bool frozen = false;
    bool locked = false;
    bool plot = true;
    std::uint8_t transparency = 0;
    std::string description;
    std::string plot_style = "Normal";
    // Frozen in viewports created from now on.
    bool vp_freeze_new = false;

    // The default layer under another name.
    static Layer make(std::string name);

    // Shown means on and not frozen; a frozen layer also leaves the extents.
    bool shown() const { return on && !frozen; }

    bool operator==(const Layer&) const = default;

    static constexpr std::string_view record_name = "Layer";
    // Every key has a default, so older or hand-written layer lists still read.
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &Layer::name, dflt),
                              record::field("color", &Layer::color, dflt),
                              record::field("linetype", &Layer::linetype, dflt),
                              record::field("lineweight", &Layer::lineweight, dflt),
                              record::field("on", &Layer::on, dflt),
                              record::field("frozen", &Layer::frozen, dflt),
                              record::field("locked", &Layer::locked, dflt),
                              record::field("plot", &Layer::plot, dflt),
                              record::field("transparency", &Layer::transparency, dflt),
                              record::field("description", &Layer::description, dflt),
                              record::field("plotStyle", &Layer::plot_style, dflt),
                              record::field("vpFreezeNew", &Layer::vp_freeze_new, dflt));
    }
};

}  // namespace quorvane::doc
