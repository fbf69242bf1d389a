#include "ostrel/ui_imgui/screenshot.hpp"

#include <GL/gl.h>

#include <algorithm>

namespace ostrel::ui::docking::imgui {

namespace {
constexpr int MAX_SIDE = 16384;
}

void flip_rows(capture::Image& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    if (row == 0 || image.rgba.size() != row * image.height) return;
    for (std::size_t top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
}

capture::Image read_framebuffer(int width, int height) {
    capture::Image out;
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return out;
    out.width = static_cast<std::uint64_t>(width);
    out.height = static_cast<std::uint64_t>(height);
    out.rgba.resize(out.width * out.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    flip_rows(out);
    return out;
}

void deliver_screenshot(const capture::CaptureSlot::Callback& callback, int width, int height) {
    if (callback) callback(std::make_shared<const capture::Image>(read_framebuffer(width, height)));
}

}  // namespace ostrel::ui::docking::imgui
