// Framebuffer rows come bottom-up and leave top-down; the window focus follows SDL's
// window events.

#include <gtest/gtest.h>

#include "ostrel/ui_imgui/screenshot.hpp"
#include "ostrel/ui_imgui/sdl_focus.hpp"

namespace ostrel::ui::docking::imgui {
namespace {

TEST(Screenshot, RowsAreFlippedTopDown) {
    for (std::uint64_t h : {1U, 2U, 3U}) {
        capture::Image img{2, h, {}};
        for (std::uint64_t y = 0; y < h; ++y)
            for (int i = 0; i < 8; ++i) img.rgba.push_back(static_cast<std::uint8_t>(y));
        flip_rows(img);
        for (std::uint64_t y = 0; y < h; ++y) EXPECT_EQ(img.rgba[y * 8], h - 1 - y);
    }
    capture::Image odd{2, 2, std::vector<std::uint8_t>(5, 1)};  // sizes that disagree: left alone
    flip_rows(odd);
    EXPECT_EQ(odd.rgba, std::vector<std::uint8_t>(5, 1));
}

TEST(Screenshot, FocusFollowsWindowEvents) {
    WindowFocus f;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    f.on_event(e);
    EXPECT_FALSE(f.focused());
    e.window.event = SDL_WINDOWEVENT_MOVED;
    f.on_event(e);
    EXPECT_FALSE(f.focused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    f.on_event(e);
    EXPECT_TRUE(f.focused());
}

}  // namespace
}  // namespace ostrel::ui::docking::imgui
