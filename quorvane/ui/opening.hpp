// Opening drawings in the background: each drawing file is read and converted on a
// thread of its own, so the window keeps drawing while a large file is read; the
// main thread collects finished readings each frame and adds them to the session.
// While readings run, a small centred notice says what is being opened.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/ui/one_shot.hpp"

namespace quorvane::ui::opening {

// A drawing read from a file, not yet added to the session.
struct ReadFile {
    std::shared_ptr<const doc::Drawing> drawing;
    std::string title;
    std::string path;
    std::vector<std::string> warnings;
};

using Reading = std::expected<ReadFile, std::string>;

// Reads a drawing file on the caller's thread: only a regular file, at most the
// drawing cap, through the DXF reader. Never blocks on a FIFO or a device.
Reading read_file(const std::string& path);

// The last path component when it is a normal name, else the whole path.
std::string display_name(const std::string& path);
// Whether a path names a LISP file by its extension.
bool is_lisp(const std::string& path);

struct Job {
    std::string path;
    std::shared_ptr<OneShot<Reading>> result;
    double started = 0;
};

class Opening {
public:
    void start(const std::string& path, double now);
    // The jobs that ended, in the order they were started.
    std::vector<std::pair<std::string, Reading>> poll();
    const std::vector<Job>& jobs() const { return jobs_; }
    // "Opening {name}... {secs} s", or with "and {n} more" when several run.
    std::optional<std::string> notice(double now) const;

private:
    std::vector<Job> jobs_;
};

}  // namespace quorvane::ui::opening
