// Hatch entities: an area filled with a line pattern, a solid colour or a
// gradient, bounded by closed loops.
//
// Nothing here checks the values: an empty loop list, a degenerate loop, a zero
// scale or an unknown pattern name are kept as they are, since files and the
// hatch commands may hand them over and they must round-trip. When
// `pattern_lines` is empty the pattern comes from the library by `pattern`;
// otherwise the held lines are the pattern and the name is only a label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/entities/gradient.hpp"
#include "quorvane/doc/entities/hatch_loop.hpp"
#include "quorvane/doc/entities/pattern_line.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Hatch {
    std::string pattern;
    // A solid fill, with or without a gradient; false for a line pattern.
    bool solid = false;
    std::vector<HatchLoop> loops;
    double scale = 1.0;
    double angle = 0.0;  // radians
    bool associative = false;
    // Island detection: 0 normal, 1 outer, 2 ignore.
    std::uint8_t style = 0;
    // z of the hatch plane.
    double elevation = 0.0;
    std::optional<Gradient> gradient;
    // The point the pattern's lines are laid through.
    geom::Vec2 origin;
    std::optional<color::Color> background;
    std::vector<PatternLine> pattern_lines;

    bool operator==(const Hatch&) const = default;

    static constexpr std::string_view record_name = "Hatch";
    static constexpr auto fields() {
        return record::fields(record::field("pattern", &Hatch::pattern),
                              record::field("solid", &Hatch::solid),
                              record::field("loops", &Hatch::loops),
                              record::field("scale", &Hatch::scale, record::dflt),
                              record::field("angle", &Hatch::angle, record::dflt),
                              record::field("associative", &Hatch::associative, record::dflt),
                              record::field("style", &Hatch::style, record::dflt),
                              record::field("elevation", &Hatch::elevation, record::dflt),
                              record::field("gradient", &Hatch::gradient, record::dflt),
                              record::field("origin", &Hatch::origin, record::dflt),
                              record::field("background", &Hatch::background, record::dflt),
                              record::field("patternLines", &Hatch::pattern_lines,
                                            record::dflt | record::skip_none));
    }
};

}  // namespace quorvane::doc
