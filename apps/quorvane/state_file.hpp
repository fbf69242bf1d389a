// The window toolkit's key-value storage, on this platform one JSON file under the
// XDG data folder ($XDG_DATA_HOME/Quorvane/state.json, else
// ~/.local/share/Quorvane/state.json) holding the stored texts by key
// ("quorvane.prefs", "quorvane.autosave"). It is written through the atomic writer,
// mode 0600, and read once at start; a file that does not read is ignored.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace quorvane::state_file {

inline constexpr std::size_t MAX_BYTES = 1 << 20;

std::optional<std::filesystem::path> default_path();

class Store {
public:
    explicit Store(std::optional<std::filesystem::path> path) : path_(std::move(path)) {}
    void load();
    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, std::string text) { values_[key] = std::move(text); }
    // Writes the file when its text differs from what was last written.
    std::optional<std::string> save();

private:
    std::optional<std::filesystem::path> path_;
    std::map<std::string, std::string> values_;
    std::optional<std::string> written_;
};

}  // namespace quorvane::state_file
