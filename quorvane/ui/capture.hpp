// The screenshot capture queue, in its least form: `ui.screenshot` requests wait
// here until at least 120 ms and three interface passes have gone by, then the
// shell reads the next presented frame and each waiting request is answered with
// the saved image. A request not served within 8 seconds gets an error.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quorvane/ui/control/request.hpp"

namespace quorvane::ui::capture {

struct Waiting {
    control::ReplySender reply;
    std::optional<std::string> path;
    std::uint64_t sequence = 0;
    std::uint64_t passes_at_admit = 0;
    std::chrono::steady_clock::time_point admitted;
};

class Queue {
public:
    void admit(control::ReplySender reply, std::optional<std::string> path, std::uint64_t passes);
    // Whether a request is due a frame image now.
    bool wants_frame(std::uint64_t passes) const;
    // Answers every due request with this image (rows top to bottom, RGBA).
    void deliver(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba, std::uint64_t passes);
    // Answers requests that waited too long.
    void expire();
    // Answers every waiting request with an error; done when the window closes.
    void cancel_all();
    bool empty() const { return waiting_.empty(); }

private:
    bool due(const Waiting& w, std::uint64_t passes) const;
    std::vector<Waiting> waiting_;
    std::uint64_t next_sequence_ = 1;
};

}  // namespace quorvane::ui::capture
