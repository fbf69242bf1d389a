// Writing a whole file so that a reader, or the next start after a crash, finds
// either the old contents or the new ones, never a mix or a truncated file. The
// bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target; the folder is flushed last so the
// rename itself survives a power loss. Every file the program writes goes through
// here.
//
// Within one process a per-path lock makes two writers of one file take turns, so
// the file ends up holding the whole content of the writer that renamed last.
// Between processes the rename alone keeps the target whole. A process killed
// between creating and renaming its temporary file leaves it behind; the next start
// sweeps such leftovers of dead processes out of the folders the program owns
// (`remove_stale_temps`).
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

struct WriteError {
    std::string text;
    int code = 0;  // the system's error number, 0 when the failure is our own
    const std::string& message() const { return text; }
    bool operator==(const WriteError&) const = default;
};

using WriteResult = std::expected<void, WriteError>;

// Writes the content into the open temporary file (a file descriptor).
using FileWriter = std::function<WriteResult(int fd)>;

// Every temporary file begins with this, so leftovers are recognisable.
inline constexpr std::string_view TEMP_PREFIX = ".quorvane-tmp-";

// Replaces (or creates) the file at `path` with `bytes`. A new file gets `mode`
// less the process's umask; a symbolic link at `path` is replaced by the file.
WriteResult atomic_write(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0666);

// Replaces the file at `path`, after following symbolic links, with `bytes`, keeping
// the permission bits and group of the file it replaces. A new file gets 0666 less
// the umask; its folder must exist.
WriteResult write_atomic(const std::filesystem::path& path, std::string_view bytes);

// As `write_atomic`, but first creates the missing folders above `path`.
WriteResult write_atomic_making_folders(const std::filesystem::path& path, std::string_view bytes);

// The highest folder above `path` that does not exist, or nothing when `path` or
// its folder exists.
std::optional<std::filesystem::path> missing_folder(const std::filesystem::path& path);

// The writer-function form, for the autosave copies and lock files. With a mode the
// new file gets exactly that mode (group kept as for `write_atomic`); without one it
// gets 0666 less the umask. A symbolic link at `path` is replaced, not followed.
WriteResult write_atomic_with(const std::filesystem::path& path, std::optional<unsigned> mode,
                              const FileWriter& writer);

// As `write_atomic_with`, but the mode comes from `permissions`, called under the
// path's lock (a backup decides its mode from the file it replaces).
WriteResult write_atomic_with_permissions(const std::filesystem::path& path,
                                          const std::function<unsigned()>& permissions, const FileWriter& writer);

// The shared lock of one file, keyed by its absolute path with the folder made
// canonical: "a.txt", "./a.txt" and a path through a linked folder share one lock.
std::shared_ptr<std::mutex> path_lock(const std::filesystem::path& path);

// Removes the temporary files that dead processes left in `folder` (names
// beginning with TEMP_PREFIX whose process no longer runs). Returns how many went.
std::size_t remove_stale_temps(const std::filesystem::path& folder);

}  // namespace quorvane
