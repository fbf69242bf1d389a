// The receiving side of a second start's hand-over: paths to open and a
// request to bring the window to the front, put into an inbox by the
// single-instance listener and taken by the shell every frame.
//
// This build has no listener (a second start opens a window of its own), so
// nothing fills the inbox and `new_window` has no effect; `absolute` prepares
// launch paths the way a hand-over would send them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::single_instance {

struct Inbox {
    std::mutex lock;
    std::vector<std::string> paths;
    bool raise = false;
    std::function<void()> wake;
};

class Server {
public:
    Server() : inbox_(std::make_shared<Inbox>()) {}

    // What the listener calls: the paths join the inbox and the window wakes.
    void hand_in(std::vector<std::string> paths, bool raise);

    void set_wake(std::function<void()> wake);
    std::vector<std::string> take_paths();
    bool take_raise();

private:
    std::shared_ptr<Inbox> inbox_;
};

// Launch paths made absolute against the current folder without touching the
// file system (links and ".." stay); none when a path is not valid UTF-8.
std::optional<std::vector<std::string>> absolute(const std::vector<std::string>& paths);

}  // namespace quorvane::single_instance
