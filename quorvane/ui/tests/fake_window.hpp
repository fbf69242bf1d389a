// A window that records what the application object asks of it.
#pragma once

#include "quorvane/ui/window_ops.hpp"

namespace quorvane::ui::testing {

struct RecordingWindow : WindowOps {
    void request_repaint() override { ++repaints; }
    void close() override { closed = true; }
    void cancel_close() override { close_cancelled = true; }
    void resize(float, float) override {}
    void focus() override {}
    std::pair<float, float> size() const override { return {1600, 1000}; }
    int repaints = 0;
    bool closed = false;
    bool close_cancelled = false;
};

}  // namespace quorvane::ui::testing
