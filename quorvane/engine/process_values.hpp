// Values the whole process shares, each set once at start-up: the settings folder
// and the engine's build version text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorvane::engine {

namespace settings_dir {
// Sets the settings folder once; later calls are ignored.
void set(std::optional<std::filesystem::path> folder);
// The settings folder, or none when there is none (or it was never set).
const std::optional<std::filesystem::path>& get();
}  // namespace settings_dir

namespace build_version {
// "0.21.0 (<build id>)"; the parentheses are empty in a build without an id.
const std::string& version();
}  // namespace build_version

}  // namespace quorvane::engine
