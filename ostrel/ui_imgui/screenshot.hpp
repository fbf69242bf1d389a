#pragma once
// Screenshots of the current OpenGL framebuffer for the capture slot: the pixels read
// back after a frame was drawn, turned from the bottom-up rows OpenGL gives to the
// top-down RGBA rows the slot and the image writers expect.

#include <memory>

#include "ostrel/ui/capture.hpp"

namespace ostrel::ui::docking::imgui {

// The framebuffer's (0, 0, width, height) as top-down RGBA; empty for a size that is
// not positive or too large for one image.
capture::Image read_framebuffer(int width, int height);

// Reads the framebuffer and hands it to a capture slot's callback.
void deliver_screenshot(const capture::CaptureSlot::Callback& callback, int width, int height);

// Turns bottom-up rows into top-down rows in place.
void flip_rows(capture::Image& image);

}  // namespace ostrel::ui::docking::imgui
