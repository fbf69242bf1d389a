// Typed coordinates at a point prompt, in their plain forms: "x,y" (a third value
// is read and dropped), "@dx,dy" from the last point, and "@d<a" with the angle in
// degrees. The units-aware reader with user coordinate systems takes its place.
#pragma once

#include <optional>
#include <string_view>

#include "quorvane/geom/vec.hpp"

namespace quorvane::engine::typed {

std::optional<geom::Vec2> point(std::string_view text, geom::Vec2 last);
// A plain decimal distance, finite.
std::optional<double> distance(std::string_view text);

}  // namespace quorvane::engine::typed
