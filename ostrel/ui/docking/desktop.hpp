#pragma once
// Which floating native window, or the main window, lies under a point of the desktop,
// and which floating window of a layout holds a panel.

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "ostrel/ui/docking/layout.hpp"
#include "ostrel/ui/docking/resize.hpp"

namespace ostrel::ui::docking {

namespace hit {
struct Window {
    std::uint64_t id;
    Point at;
    friend bool operator==(const Window&, const Window&) = default;
};
struct Main {
    Point at;
    friend bool operator==(const Main&, const Main&) = default;
};
struct None {
    friend bool operator==(const None&, const None&) = default;
};
}  // namespace hit

using DesktopHit = std::variant<hit::None, hit::Window, hit::Main>;

struct DesktopWindow {
    std::uint64_t id;
    Edges rect;  // left, top, right, bottom on the desktop
};

inline bool edges_contain(const Edges& r, Point p) {
    return r[0] <= p[0] && p[0] <= r[2] && r[1] <= p[1] && p[1] <= r[3];
}

// Windows are ordered front to back; the first `in_front` of them lie before the main window.
inline DesktopHit window_at(std::span<const DesktopWindow> windows, std::size_t in_front, const std::optional<Edges>& main,
                            std::optional<std::uint64_t> ignored, Point p) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return hit::None{};
    auto scan = [&](std::size_t from, std::size_t to) -> std::optional<DesktopHit> {
        for (std::size_t i = from; i < to; ++i) {
            const auto& w = windows[i];
            if (ignored && w.id == *ignored) continue;
            if (edges_contain(w.rect, p)) return hit::Window{w.id, {p[0] - w.rect[0], p[1] - w.rect[1]}};
        }
        return std::nullopt;
    };
    const std::size_t front = std::min(in_front, windows.size());
    if (auto h = scan(0, front)) return *h;
    if (main && edges_contain(*main, p)) return hit::Main{{p[0] - (*main)[0], p[1] - (*main)[1]}};
    if (auto h = scan(front, windows.size())) return *h;
    return hit::None{};
}

// The first floating window, in list order, whose tree holds the panel.
template <class P>
const Floating<P>* holder_of(std::span<const Floating<P>> windows, const P& p) {
    for (const auto& w : windows)
        if (window_contains(w, p)) return &w;
    return nullptr;
}

}  // namespace ostrel::ui::docking
