// The built-in hatch-pattern library: the 23 patterns the hatch commands list
// and look up by name, from SOLID (no lines: a solid fill) through the ANSI
// families to the architectural AR-CONC and AR-SAND. The library is kept in
// inches; `pattern_for` gives the values a drawing of either unit system
// expects.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "quorvane/doc/entities/pattern_line.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::doc::library {

struct HatchPattern {
    // Fixed texts of the program.
    std::string_view name;
    std::string_view description;
    std::vector<PatternLine> lines;  // empty: a solid fill

    bool operator==(const HatchPattern&) const = default;
};

// A fresh list in inches on every call.
std::vector<HatchPattern> standard_patterns();

// The first built-in pattern whose name equals `name` ignoring ASCII letter
// case (nothing is trimmed), in inches.
std::optional<HatchPattern> pattern(std::string_view name);

// As `pattern`, converted for the drawing: in a metric drawing every origin,
// delta and dash is multiplied by 25.4; angles stay as they are.
std::optional<HatchPattern> pattern_for(const Drawing& drawing, std::string_view name);

}  // namespace quorvane::doc::library
