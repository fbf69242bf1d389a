// One line family of a hatch pattern.
//
// A pattern is a set of such families: parallel lines at `angle` through
// `origin`, each next line offset by `delta`, dashed by `dashes` (positive
// lengths drawn, negative ones gaps, zero a dot). Hatches can hold their own
// families so that a pattern travels with the drawing; the pattern library
// reads the same record from pattern files.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"

namespace quorvane::doc {

struct PatternLine {
    double angle = 0.0;  // radians
    std::array<double, 2> origin{};
    // From one line of the family to the next.
    std::array<double, 2> delta{};
    std::vector<double> dashes;

    bool operator==(const PatternLine&) const = default;

    static constexpr std::string_view record_name = "PatternLine";
    static constexpr auto fields() {
        return record::fields(record::field("angle", &PatternLine::angle),
                              record::field("origin", &PatternLine::origin),
                              record::field("delta", &PatternLine::delta),
                              record::field("dashes", &PatternLine::dashes));
    }
};

}  // namespace quorvane::doc
