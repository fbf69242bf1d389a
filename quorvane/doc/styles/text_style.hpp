// Text styles: the font and the shaping settings that texts, dimensions and
// table cells name instead of carrying them each.
#pragma once

#include <string>
#include <string_view>

#include "quorvane/base/record.hpp"

namespace quorvane::doc {

// The built-in stroke font that stands in for any font that cannot be found.
inline constexpr std::string_view STROKE_FONT = "Quorvane Stroke";

struct TextStyle {
    std::string name = "Standard";
    std::string font = std::string{STROKE_FONT};
    std::string big_font;
    // 0 means the height is not fixed and each text gives its own.
    double height = 0.0;
    double width_factor = 1.0;
    double oblique = 0.0;
    bool backwards = false;
    bool upside_down = false;
    bool vertical = false;
    bool annotative = false;

    bool operator==(const TextStyle&) const = default;

    static constexpr std::string_view record_name = "TextStyle";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &TextStyle::name),
                              record::field("font", &TextStyle::font, dflt),
                              record::field("bigFont", &TextStyle::big_font, dflt),
                              record::field("height", &TextStyle::height, dflt),
                              record::field("widthFactor", &TextStyle::width_factor, dflt),
                              record::field("oblique", &TextStyle::oblique, dflt),
                              record::field("backwards", &TextStyle::backwards, dflt),
                              record::field("upsideDown", &TextStyle::upside_down, dflt),
                              record::field("vertical", &TextStyle::vertical, dflt),
                              record::field("annotative", &TextStyle::annotative, dflt));
    }
};

}  // namespace quorvane::doc
