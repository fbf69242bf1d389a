// The least automation file guard: paths that come from automation clients pass
// here before anything is written. It resolves the final target (following
// symbolic links, as the atomic writer does) and refuses targets that are not
// plain files or that lie in the system's own folders. On a thread with
// automation roots the target must also pass the roots (file_access.hpp);
// callers that write under roots should go through file_access::write_file,
// which checks the folder it actually opened.
#pragma once

#include <expected>
#include <filesystem>

#include "quorvane/engine/engine_error.hpp"

namespace quorvane::engine::file_guard {

// The resolved target to write, or the reason the write is refused.
std::expected<std::filesystem::path, EngineError> check_write(const std::filesystem::path& path);

}  // namespace quorvane::engine::file_guard
