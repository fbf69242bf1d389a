#pragma once
// Carries the input-method request of one native window across one pass of that window:
// a request recorded during the pass is handed to the window's output at its end, unless
// the window's body already set one of its own.

#include <array>
#include <cstdint>
#include <optional>

#include "ostrel/ui/memory.hpp"

namespace ostrel::ui::ime::window {

// Where the system's candidate window goes: the text area and the cursor rectangle.
struct Request {
    std::array<float, 4> area{};
    std::array<float, 4> cursor{};
    friend bool operator==(const Request&, const Request&) = default;
};

struct Recorded {
    std::optional<Request> request;
    std::uint64_t pass = 0;
};

inline Id key(Id viewport) { return derive_id(derive_id(0, "ostrel_ui::ime::window"), viewport); }

inline void begin_window(TempMemory& memory, Id viewport, std::uint64_t pass) {
    memory.insert(key(viewport), Recorded{std::nullopt, pass});
}

inline std::optional<Recorded> current(const TempMemory& memory, Id viewport, std::uint64_t pass) {
    auto r = memory.get<Recorded>(key(viewport));
    if (!r || r->pass != pass) return std::nullopt;
    return r;
}

// `output` is the viewport's input-method request of this pass.
inline void finish_window(TempMemory& memory, Id viewport, std::uint64_t pass, std::optional<Request>& output) {
    auto r = current(memory, viewport, pass);
    memory.remove<Recorded>(key(viewport));
    if (r && r->request && !output) output = r->request;
}

}  // namespace ostrel::ui::ime::window
