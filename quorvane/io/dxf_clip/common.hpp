// Helpers shared by the writing and reading halves of the clip filter code.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::io::dxf_clip::detail {

// Shortest round-trip decimal without an exponent; "0" for zero.
std::string real_text(double v);
// The handle of the first entry `name` (ASCII case ignored, untrimmed) that is
// followed by a 360 or 350 tag; none when absent or unreadable.
std::optional<doc::Handle> entry(std::span<const doc::RawTag> tags, std::string_view name);
// Whether a clip region can be made of the polygon (enough distinct corners,
// some width, height and area).
bool clip_region_ok(std::span<const geom::Vec2> polygon);

}  // namespace quorvane::io::dxf_clip::detail
