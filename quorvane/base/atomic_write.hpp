// Writing a whole file so that a reader, or the next start after a crash, finds
// either the old contents or the new ones, never a mix or a truncated file. The
// bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target; the folder is flushed last so the
// rename itself survives a power loss. Every file the program writes goes through
// here.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane {

struct WriteError {
    std::string text;
    const std::string& message() const { return text; }
    bool operator==(const WriteError&) const = default;
};

// Replaces (or creates) the file at `path` with `bytes`. A new file gets `mode`
// less the process's umask. On failure the target is left as it was and no
// temporary file stays behind.
std::expected<void, WriteError> atomic_write(const std::filesystem::path& path, std::string_view bytes,
                                             unsigned mode = 0666);

}  // namespace quorvane
