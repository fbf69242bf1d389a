// Where each space keeps its user coordinate system, and the changes the UCS
// commands make. Model space keeps its current UCS in the header (UCSORG,
// UCSXDIR, UCSYDIR, UCSNAME) and its earlier ones in the drawing's previous
// list; a layout keeps both in its own record. Named systems come from the
// drawing's UCS table. Everything lives in the drawing, so it is saved with it
// and undone with it; the session only chooses the space and hands over a
// writable drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane/doc/store/space.hpp"
#include "quorvane/engine/ucs_frame.hpp"
#include "quorvane/engine/units.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine::ucs {

// At most this many earlier systems are kept per space for UCS Previous.
inline constexpr std::size_t PREVIOUS_MAX = 10;

struct Named {
    UcsFrame frame;
    std::string name;
    bool operator==(const Named&) const = default;
};

// The frame stored for the space; none when nothing usable is stored.
std::optional<UcsFrame> frame_of(const doc::Drawing& d, const doc::Space& space);
// The stored frame and its name, or the world with an empty name.
Named current(const doc::Drawing& d, const doc::Space& space);
// A system of the drawing's UCS table, matched ignoring ASCII case after trimming.
std::optional<Named> named(const doc::Drawing& d, std::string_view name);
void set_current(doc::Drawing& d, const doc::Space& space, const UcsFrame& frame, std::string_view name);

// True when setting this frame and name would change nothing: the same nine
// numbers and the same name ignoring ASCII case.
bool is_current(const doc::Drawing& d, const doc::Space& space, const UcsFrame& frame, std::string_view name);
// Makes the frame current and puts the system it replaces on the space's
// previous list, which keeps the PREVIOUS_MAX newest.
void change(doc::Drawing& d, const doc::Space& space, const UcsFrame& frame, std::string_view name);
// True when the space has an earlier system to walk back to.
bool has_previous(const doc::Drawing& d, const doc::Space& space);
// Walks back to the newest usable earlier system, dropping unusable entries on
// the way; false when none is left. The replaced system is not put on the list.
bool restore_previous(doc::Drawing& d, const doc::Space& space);

// The frame typed points are read in: the UCS when it lies in the drawing
// plane and is not mirrored, else the world.
UcsFrame input_frame(const UcsFrame& ucs);
// The UCSICON bits (0 to 3); 3 without a drawing or a readable value.
std::int64_t icon_bits(const doc::Drawing* d);
// The drawing's angle settings turned by the space's UCS; the defaults
// without a drawing.
AngleSettings angle_settings(const doc::Drawing* d, const doc::Space& space);

}  // namespace quorvane::engine::ucs
