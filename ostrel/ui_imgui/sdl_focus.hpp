#pragma once
// Whether the main window has the system focus, followed from SDL's window events; the
// dock reads it each frame to notice a focus loss between two passes.

#include <SDL.h>

namespace ostrel::ui::docking::imgui {

class WindowFocus {
public:
    void on_event(const SDL_Event& e) {
        if (e.type != SDL_WINDOWEVENT) return;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
    }
    bool focused() const { return focused_; }

private:
    bool focused_ = true;
};

}  // namespace ostrel::ui::docking::imgui
