// Isometric drafting: three line directions (30, 90 and 150 degrees) of which the
// current isometric plane picks two for ortho; the isometric snap lattice; and the
// isometric grid's line families. Ortho in the rectangular style lives here too,
// so that one function constrains a rubber band whatever the snap style.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine::snap::iso {

using geom::Vec2;

struct IsoPlane {
    enum Kind : std::uint8_t { Left = 0, Top = 1, Right = 2 };  // SNAPISOPAIR
    Kind kind = Left;

    // "left", "top" or "right", or any prefix of them, blanks and letter case aside.
    static std::optional<IsoPlane> parse(std::string_view text);
    // The settings' spelling: "left", "top" or "right".
    std::string_view name() const;
    // The plane's two axis directions, degrees from the UCS x axis; the first wins ties.
    std::pair<double, double> axes_degrees() const;
    bool operator==(const IsoPlane&) const = default;
};

// The drafting settings the constraints read.
struct Settings {
    bool isometric = false;  // SNAPSTYL
    IsoPlane plane;          // SNAPISOPAIR
    bool snap_mode = false;  // SNAPMODE
    Vec2 snap_unit{0.5, 0.5};
    double ucs_rotation = 0.0;  // radians, the current UCS's x axis direction
};

struct GridLine {
    Vec2 start;
    Vec2 end;
    bool major = false;
    bool operator==(const GridLine&) const = default;
};

// Most lines of one grid family; a view that needs more draws no isometric grid.
inline constexpr double MAX_FAMILY_STEPS = 2000;

// The cursor pulled onto the ortho direction from `base`: the plane's nearer
// isometric axis, or the nearer UCS axis in the rectangular style.
Vec2 constrain(const Settings& s, Vec2 base, Vec2 cursor);
// `constrain`, with the length snapped to the snap spacing when isometric snap is on.
Vec2 ortho(const Settings& s, Vec2 base, Vec2 cursor);
// The nearest point of the isometric lattice of spacing `spacing`; the cursor when
// it cannot snap.
Vec2 lattice_snap(Vec2 cursor, double spacing, Vec2 origin, double rotation);
// The grid lines at each angle (degrees) across `visible`, every `major_every`-th
// one major, family by family.
std::vector<GridLine> families(const geom::Bounds2& visible, const std::vector<double>& angles_deg,
                               std::uint32_t major_every, double spacing, Vec2 origin, double rotation);

}  // namespace quorvane::engine::snap::iso
