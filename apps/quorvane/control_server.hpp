// The loopback control server: local automation clients send one JSON request per
// line with the control token and get one JSON reply per line. The server only
// frames, limits, checks and queues requests; the main thread answers them each
// frame through the control dispatcher. It runs on its own threads until the
// process ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "quorvane/ui/control/request.hpp"

namespace quorvane::control_server {

struct ServerLimits {
    std::uint64_t max_connections = 16;
    std::uint64_t max_line_bytes = 268'435'456;
    std::uint64_t max_bytes_in_flight = 536'870'912;
    std::uint64_t queue_capacity = 64;
    std::chrono::seconds read_timeout{600};
    std::chrono::seconds write_timeout{30};
    std::chrono::seconds reply_timeout{60};
};

struct Started {
    std::shared_ptr<ui::control::RequestQueue> queue;
    // The port actually bound (the system picks one for port 0); none when the
    // server did not start.
    std::optional<std::uint16_t> port;
    // Waits, at most `limit`, until every reply the main thread gave has been
    // written; the process calls it before it ends so that the last reply (that of
    // `app.quit`) reaches its client.
    std::function<void(std::chrono::milliseconds limit)> flush;
};

// Binds 127.0.0.1:`port`, writes the token file and starts the listener. `wake`
// asks the window for a frame so that the queue is drained; any thread calls it.
// On failure the queue has no sender and the reason is in the log.
Started start(std::uint16_t port, std::function<void()> wake, ServerLimits limits = {});

}  // namespace quorvane::control_server
