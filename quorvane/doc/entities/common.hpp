// The properties every entity has, whatever its kind.
//
// Producers of new entities (file readers, imports, the current settings of
// the session, generated block contents) start from the defaults here and set
// what they know. Extended data is kept as read, so that it is written back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/styles/anno_scale.hpp"
#include "quorvane/doc/styles/lineweight.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// One DXF group kept verbatim.
struct RawTag {
    std::int32_t code = 0;
    std::string value;

    bool operator==(const RawTag&) const = default;

    static constexpr std::string_view record_name = "RawTag";
    static constexpr auto fields() {
        return record::fields(record::field("code", &RawTag::code), record::field("value", &RawTag::value));
    }
};

// The default style name that readers put in place of a missing style.
inline constexpr std::string_view standard() { return "Standard"; }

struct Common {
    std::string layer = "0";
    color::Color color = color::Color::by_layer();
    std::string linetype = "ByLayer";
    Lineweight lineweight = Lineweight::ByLayer;
    double ltscale = 1.0;
    Transparency transparency = Transparency::ByLayer;
    bool visible = true;
    double thickness = 0.0;
    geom::Vec3 extrusion{0.0, 0.0, 1.0};
    std::string plot_style = "ByLayer";
    // Not empty exactly when the entity is annotative.
    std::vector<AnnoScale> anno_scales;
    // Flat list: a 1001 group names an application, the groups after it are its data.
    std::vector<RawTag> xdata;

    bool operator==(const Common&) const = default;

    // Whether the kept "ACADANNOPO" data asks an annotative object to turn with
    // the layout's orientation.
    bool matches_layout_orientation() const;

    static constexpr std::string_view record_name = "Common";
    static constexpr auto fields() {
        return record::fields(record::field("layer", &Common::layer),
                              record::field("color", &Common::color),
                              record::field("linetype", &Common::linetype),
                              record::field("lineweight", &Common::lineweight),
                              record::field("ltscale", &Common::ltscale),
                              record::field("transparency", &Common::transparency),
                              record::field("visible", &Common::visible),
                              record::field("thickness", &Common::thickness),
                              record::field("extrusion", &Common::extrusion),
                              record::field("plotStyle", &Common::plot_style),
                              record::field("annoScales", &Common::anno_scales, record::skip_none),
                              record::field("xdata", &Common::xdata, record::skip_none));
    }
};

}  // namespace quorvane::doc
