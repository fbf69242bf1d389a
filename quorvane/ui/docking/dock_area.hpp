// Draws the application's dock area over a rectangle of the window, once a frame.
#pragma once

namespace quorvane::ui {
class CadApp;
}

namespace quorvane::ui::docking {

void show(CadApp& app, float x0, float y0, float x1, float y1);

}  // namespace quorvane::ui::docking
