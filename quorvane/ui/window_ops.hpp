// What the application object may ask of its window: repaints, and the window
// commands that the window carries out after the current frame. The shell
// implements it over the real window; tests use a recording stand-in.
#pragma once

#include <chrono>
#include <utility>

namespace quorvane::ui {

class WindowOps {
public:
    virtual ~WindowOps() = default;
    virtual void request_repaint() = 0;
    // A repaint after a delay; the shell's idle wake-up serves when it has none sooner.
    virtual void request_repaint_after(std::chrono::milliseconds) {}
    virtual void close() = 0;
    // Keeps the window open after a close request of this frame.
    virtual void cancel_close() {}
    virtual void resize(float width, float height) = 0;
    virtual void focus() = 0;
    // The inner size in screen points.
    virtual std::pair<float, float> size() const = 0;
};

// The window's least and largest inner size in screen points.
inline constexpr float MIN_WIDTH = 900, MIN_HEIGHT = 560, MAX_SIDE = 16384;

}  // namespace quorvane::ui
