// The automation file guard. A host that serves automation clients installs
// roots on the thread that runs a request: a read root and a write root, both
// optional. While a thread has roots, every file a command reads or writes
// must lie inside one (after links are followed), and only commands classified
// for the roots may run. A thread without roots is not confined.
//
// Checking a name and then opening it by name leaves a moment in which a link
// can be swapped in, so the reads and writes here open what they checked: the
// resolved path is walked one component at a time without following links,
// and the folder or file actually opened is checked again by its own path.
//
// Nothing in this program installs roots yet; the control server and the
// assistant will, through `confine`.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "quorvane/base/atomic_write.hpp"

namespace quorvane::engine::file_access {

// A refusal: one complete sentence.
using Refusal = std::string;
using Checked = std::expected<void, Refusal>;

struct AutomationRoots {
    // Resolved absolute folders (as `resolve` gives them).
    std::optional<std::filesystem::path> read;   // reading allowed inside
    std::optional<std::filesystem::path> write;  // writing, and reading, allowed inside

    Checked check(const std::filesystem::path& path, bool for_write) const;
};

using SharedRoots = std::shared_ptr<const AutomationRoots>;

// This thread's roots, or none.
SharedRoots current();

// Runs `work` with `roots` installed on this thread and puts back what the
// thread had before, also when `work` throws.
template <class Work>
auto confine(SharedRoots roots, Work&& work);

// Absolute, links followed; a path that does not exist yet resolves to its
// longest existing prefix, made canonical, followed by the missing names.
std::expected<std::filesystem::path, Refusal> resolve(const std::filesystem::path& path);
// The root's components are a prefix of the path's.
bool inside(const std::filesystem::path& path, const std::filesystem::path& root);

// With this thread's roots; allowed when it has none.
Checked check_read(const std::filesystem::path& path);
Checked check_write(const std::filesystem::path& path);

// Why a command may not run under this thread's roots, or none.
std::optional<Refusal> command_refusal(std::string_view id);

// An open file descriptor, closed when dropped.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

struct OpenError {
    std::string text;
    int code = 0;           // the system's error number; 0 for a refusal
    bool refused = false;   // the guard said no
    const std::string& message() const { return text; }
};

// Opens a file for reading without blocking (a FIFO or a device does not hang
// the open) and without becoming a controlling terminal. Under roots the path
// is checked, opened by an O_NOFOLLOW walk of its resolved form, and the
// opened file's own path is checked again.
std::expected<Fd, OpenError> open_read(const std::filesystem::path& path);

// Writes a whole file through a temporary file and a rename. Without roots
// this is the atomic writer. Under roots the target's folder is opened by an
// O_NOFOLLOW walk (creating missing folders when asked), checked by its own
// path, and the temporary file and the rename stay inside that folder, so a
// link swapped in at the target is replaced, never followed.
WriteResult write_file(const std::filesystem::path& path, std::string_view bytes, bool make_folders = false);

namespace detail {
SharedRoots swap_roots(SharedRoots roots);

// The second half of open_read and write_file under roots: the path was
// checked and resolved a moment ago, and may have changed since.
std::expected<Fd, OpenError> open_resolved(const AutomationRoots& roots, const std::filesystem::path& path,
                                           const std::filesystem::path& resolved);
WriteResult write_resolved(const AutomationRoots& roots, const std::filesystem::path& path,
                           const std::filesystem::path& resolved, std::string_view bytes, bool make_folders);

class Restore {
public:
    explicit Restore(SharedRoots previous) : previous_(std::move(previous)) {}
    ~Restore() { swap_roots(std::move(previous_)); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    SharedRoots previous_;
};
}  // namespace detail

template <class Work>
auto confine(SharedRoots roots, Work&& work) {
    detail::Restore restore(detail::swap_roots(std::move(roots)));
    return std::forward<Work>(work)();
}

}  // namespace quorvane::engine::file_access
