// Values the whole process shares, each chosen at start-up: the settings folder
// and the engine's build version text.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::engine {

namespace settings_dir {
// Reads one environment variable; none when it is not set.
using EnvReader = std::function<std::optional<std::string>(std::string_view)>;
// Stores start-up's choice: a folder, or none for "no settings folder". A later choice replaces it.
void set(std::optional<std::filesystem::path> folder);
// The chosen folder; the platform default while nothing has been chosen.
std::optional<std::filesystem::path> current();
// The platform default: below XDG_CONFIG_HOME, else below HOME; none without either.
std::optional<std::filesystem::path> platform(const EnvReader& env);
// The same as current().
std::optional<std::filesystem::path> get();
}  // namespace settings_dir

namespace build_version {
// "0.21.0 (<build id>)"; the parentheses are empty in a build without an id.
const std::string& version();
}  // namespace build_version

}  // namespace quorvane::engine
