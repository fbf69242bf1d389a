// The least automation file guard: paths that come from automation clients pass
// here before anything is written. It resolves the final target (following
// symbolic links, as the atomic writer does) and refuses targets that are not
// plain files or that lie in the system's own folders. The full guard, with the
// user's allowed folders and read checks, comes later.
#pragma once

#include <expected>
#include <filesystem>

#include "quorvane/engine/engine_error.hpp"

namespace quorvane::engine::file_guard {

// The resolved target to write, or the reason the write is refused.
std::expected<std::filesystem::path, EngineError> check_write(const std::filesystem::path& path);

}  // namespace quorvane::engine::file_guard
