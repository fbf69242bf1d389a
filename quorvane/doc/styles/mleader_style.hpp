// Multileader styles: the sizes and text style that new multileaders take.
// Their JSON form travels as an in-memory value, so its keys come out in
// name order.
#pragma once

#include <string>
#include <string_view>

#include "quorvane/base/record.hpp"

namespace quorvane::doc {

struct MLeaderStyle {
    std::string name = "Standard";
    double arrow_size = 0.18;
    double text_height = 0.18;
    double landing_gap = 0.09;
    // Length of the horizontal landing.
    double dogleg = 0.36;
    std::string text_style = "Standard";
    bool annotative = false;

    bool operator==(const MLeaderStyle&) const = default;

    static constexpr std::string_view record_name = "MLeaderStyle";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &MLeaderStyle::name),
                              record::field("arrowSize", &MLeaderStyle::arrow_size, dflt),
                              record::field("textHeight", &MLeaderStyle::text_height, dflt),
                              record::field("landingGap", &MLeaderStyle::landing_gap, dflt),
                              record::field("dogleg", &MLeaderStyle::dogleg, dflt),
                              record::field("textStyle", &MLeaderStyle::text_style, dflt),
                              record::field("annotative", &MLeaderStyle::annotative, dflt));
    }
};

}  // namespace quorvane::doc
