// The window loop: an SDL2 window with an OpenGL 3.3 core context, Dear ImGui on
// its SDL2 and OpenGL3 backends, and the frame cycle that calls the shell. It
// redraws when something asks for it (input, a control request, a pending
// screenshot) and otherwise sleeps in the event wait.
#pragma once

#include <expected>
#include <string>

#include "apps/quorvane/shell.hpp"

namespace quorvane::window {

// Runs until the window closes; the error text when the window could not be made.
std::expected<void, std::string> run(StartValues start);

}  // namespace quorvane::window
