#pragma once
// Noticing that a flag, in particular a window's focus, turned from true to false
// between two consecutive passes of the same window. A gap of passes restarts the
// history, so a window that was not run for a while reports nothing.

#include <cstdint>

#include "ostrel/ui/memory.hpp"

namespace ostrel::ui::focus {

struct Seen {
    std::uint64_t pass = 0;
    bool previous = false;
    bool current = false;
};

inline bool turned_false(TempMemory& memory, Id id, std::uint64_t pass, bool value) {
    Seen next{pass, value, value};
    if (auto seen = memory.get<Seen>(id)) {
        if (seen->pass == pass) {
            next = *seen;
        } else if (seen->pass + 1 == pass) {
            next.previous = seen->current;
        }
    }
    memory.insert(id, next);
    return next.previous && !next.current;
}

// Whether the current viewport's window lost the system focus in this pass.
inline bool lost(TempMemory& memory, Id viewport, std::uint64_t pass, bool focused) {
    return turned_false(memory, derive_id(derive_id(0, "ostrel-ui-window-focus"), viewport), pass, focused);
}

}  // namespace ostrel::ui::focus
