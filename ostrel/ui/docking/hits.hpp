#pragma once
// A per-frame record of the layout and of the screen rectangles of chosen interface ids,
// kept in the frame memory for outside inspection (automation and tests read it; the
// dock itself never does).

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel/ui/docking/layout.hpp"
#include "ostrel/ui/layout/split_rect.hpp"
#include "ostrel/ui/memory.hpp"

namespace ostrel::ui::docking::hits {

template <class P>
using Record = std::pair<Layout<P>, std::vector<std::pair<Id, geometry::Edges>>>;

inline Id key(Id dock) { return derive_id(dock, "hit-rects"); }

// `rect_of` answers an id's latest widget rectangle (this frame's, else the last frame's).
template <PanelType P>
void record(TempMemory& memory, Id dock, const Layout<P>& layout, const std::vector<Id>& ids,
            const std::function<std::optional<geometry::Edges>(Id)>& rect_of) {
    Record<P> out{layout, {}};
    for (Id id : ids) {
        auto r = rect_of(id);
        if (r && (*r)[0] < (*r)[2] && (*r)[1] < (*r)[3]) out.second.emplace_back(id, *r);
    }
    memory.insert(key(dock), std::move(out));
}

}  // namespace ostrel::ui::docking::hits
