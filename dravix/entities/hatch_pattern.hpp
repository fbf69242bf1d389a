// The lines of a hatch's fill pattern and the pattern's origin. The origin has no
// field of its own in the file formats: it lives as the first point at brace
// depth 0 of the hatch's "ACAD" extended data, and the pattern lines are placed
// relative to it, so moving the origin moves every line's base point.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "dravix/types/geometry.hpp"
#include "dravix/xdata/extended_data.hpp"

namespace dravix {

struct HatchPatternLine {
    double angle = 0;
    double base_x = 0, base_y = 0;
    double offset_x = 0, offset_y = 0;
    std::vector<double> dashes;
    bool operator==(const HatchPatternLine&) const = default;
};

// The stored origin (x, y), or none when there is none or it is not finite.
std::optional<std::pair<double, double>> stored_pattern_origin(const ExtendedData& xdata);
// Stores (x, y) as the origin; false, changing nothing, for non-finite input.
bool record_pattern_origin(ExtendedData& xdata, double x, double y);
// Moves the pattern to the origin (x, y): every line's base point shifts by the
// difference from the stored origin (0, 0 when none). False, changing nothing,
// when a value would not be finite.
bool set_pattern_origin(ExtendedData& xdata, std::vector<HatchPatternLine>& lines, double x, double y);

}  // namespace dravix
