#pragma once
// The drags of a dock area live across frames in its per-id temporary memory: a tab
// pulled out of its group, a whole unit (window, tab group or column) moved by its
// handle, and the pointer as last seen during a drag. This holds their records, the keys
// they live under and the steps that start, latch and end them; the drawing code reads
// them each frame and never keeps them anywhere else.

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "ostrel/ui/docking/model.hpp"
#include "ostrel/ui/docking/targets.hpp"
#include "ostrel/ui/memory.hpp"

namespace ostrel::ui::docking::drag {

using targets::Edges;
using targets::Pt;

// One tab drag.
template <class P>
struct Drag {
    Edges source{};
    Pt start{};
    Pt grab{};
    P panel;
    bool latched = false;
};

// One drag of a whole unit.
template <class P>
struct GroupDrag {
    enum Kind : std::uint8_t { Window, Group, Column };
    std::vector<P> panels;
    Rect float_rect{};  // left, top, width, height
    Pt grab{};
    Edges source{};
    Kind kind = Group;
    P first;
};

inline Id drag_key(Id base) { return derive_id(base, "drag"); }
inline Id group_key(Id base) { return derive_id(base, "group-drag"); }
inline Id owned_key(Id base) { return derive_id(base, "owned-interactions"); }
inline Id resize_key(Id base) { return derive_id(base, "pointer-resize"); }

inline constexpr std::size_t MAX_OWNED = 32768;

inline bool finite(Pt p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

// Stores a tab drag when the pointer position is known and the source is usable.
template <class P>
bool begin_drag(TempMemory& memory, Id base, const P& panel, const Edges& source, std::optional<Pt> pointer) {
    if (!pointer || !finite(*pointer) || !targets::usable(source)) return false;
    const Pt s = *pointer;
    const Pt grab{std::fmin(source[2] - source[0], std::fmax(0.0F, s[0] - source[0])),
                  std::fmin(source[3] - source[1], std::fmax(0.0F, s[1] - source[1]))};
    memory.insert(drag_key(base), Drag<P>{source, s, grab, panel, false});
    return true;
}

template <class P>
void latch_undock(TempMemory& memory, Id base) {
    if (auto d = memory.get<Drag<P>>(drag_key(base))) {
        d->latched = true;
        memory.insert(drag_key(base), std::move(*d));
    }
}

template <class P>
bool is_dragging(const TempMemory& memory, Id base) {
    return memory.get<Drag<P>>(drag_key(base)).has_value() || memory.get<GroupDrag<P>>(group_key(base)).has_value();
}

// Ends every drag of the dock area; answers the interaction ids it owned, so the caller
// can stop the toolkit's own drag when it is one of them.
template <class P>
std::vector<Id> cancel_drag(TempMemory& memory, Id base) {
    memory.remove<Drag<P>>(drag_key(base));
    memory.remove<GroupDrag<P>>(group_key(base));
    auto owned = memory.remove<std::vector<Id>>(owned_key(base)).value_or(std::vector<Id>{});
    if (auto r = memory.remove<Id>(resize_key(base))) owned.push_back(*r);
    return owned;
}

}  // namespace ostrel::ui::docking::drag
