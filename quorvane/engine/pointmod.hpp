// Point modifiers: words typed at a point prompt that change how the next
// point or points become the answer — a one-time object snap ("end", "mid"),
// a point filter (".X", ".XY"), FROM, the point midway between two points, an
// angle override ("<30"), a temporary tracking point and tracking. They wait in
// the session's list until points arrive (Session::modifier_point).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/engine/snap/snap_hit.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {
class Drawing;
struct Space;
}  // namespace quorvane::doc

namespace quorvane::engine {

// The coordinates a point filter takes from its first point.
struct Axes {
    bool x = false, y = false, z = false;
    // Exactly "." and x, y, z, xy, xz or yz, in any case.
    static std::optional<Axes> parse(std::string_view text);
    // ".X", ".XZ", ...
    std::string name() const;
    bool operator==(const Axes&) const = default;
};

enum class ModifierKind : std::uint8_t { From, MidBetween, Filter, AngleOverride, SnapOverride, TempTrack, Tracking };

struct PendingModifier {
    ModifierKind kind = ModifierKind::From;
    Axes axes;
    std::uint32_t modes = 0;
    std::optional<geom::Vec2> first;
    geom::Vec2 base;
    geom::Vec2 direction{1.0, 0.0};
};

// The most modifiers that may wait at once.
inline constexpr std::size_t MODIFIER_CAP = 32;

namespace pointmod {

// The OSMODE value a one-time snap word names ("end", "cen", "non"); none for other words.
std::optional<std::uint32_t> parse_snap(std::string_view text);
// The text trimmed, then without leading "_" and "'".
std::string bare(std::string_view text);
// "Endpoint", "Center", ... for one display bit; "None" otherwise.
std::string snap_name(std::uint32_t modes);
// The modifier a typed word creates (not angle overrides, which need the angle settings).
std::optional<PendingModifier> from_word(std::string_view word);
// The snap choices around the cursor: the best of all modes first, then each mode's hits by distance.
std::vector<snap::SnapHit> snap_candidates(const doc::Drawing& d, const doc::Space& space, std::uint32_t modes,
                                           std::optional<geom::Vec2> base, bool allow_deferred, geom::Vec2 cursor,
                                           double radius);

}  // namespace pointmod
}  // namespace quorvane::engine
