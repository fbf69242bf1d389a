// Points as the user types them at a point prompt, and as JSON commands accept
// them in text form: absolute "3,4", relative "@3,4", polar "10<45" and
// "@10<45", world "*3,4" (read in the world instead of the current UCS), with
// "#" marking an absolute entry explicitly. Distances and angles inside follow
// the drawing's units.
#pragma once

#include <optional>
#include <string_view>

#include "quorvane/engine/ucs_frame.hpp"
#include "quorvane/engine/units.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine::prompt {

// The world point a typed text gives, or none. `last` is the reference of
// relative entries; `frame` is the UCS the text is read in unless it asks for
// the world ("*"). Only the X and Y parts of the frame take part.
std::optional<geom::Vec2> parse_point_in(std::string_view text, geom::Vec2 last, const AngleSettings& angles,
                                         const UcsFrame& frame);

struct PolarEntry {
    double distance = 0.0;
    double direction = 0.0;  // world radians
    bool operator==(const PolarEntry&) const = default;
};

// The distance and world direction of a relative polar entry ("@10<45",
// "*@10<45"), which the session remembers for the next prompt; none for any
// other text.
std::optional<PolarEntry> parse_polar_text(std::string_view text, const AngleSettings& angles);

}  // namespace quorvane::engine::prompt
