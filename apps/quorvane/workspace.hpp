// The workspace file: workspace.json in the settings folder keeps the interface's
// arrangement between runs. It is read once at start, written when the arrangement
// changes (at most twice a second) and once more at exit, and never overwritten in
// a run that could not restore it. It holds at most 65,536 bytes.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "quorvane/ui/ui_state.hpp"

namespace quorvane::workspace {

inline constexpr std::size_t MAX_BYTES = 65'536;
inline constexpr std::chrono::milliseconds SPACING{500};

struct Done {};
struct Wait {
    std::chrono::milliseconds remaining;
};
using SaveOutcome = std::variant<Done, Wait, std::string>;

// The stored object of a state, or why the state cannot be stored.
std::expected<nlohmann::json, std::string> snapshot(const ui::UiState& state);

class Workspace {
public:
    struct Loaded;
    static Loaded load(const std::optional<std::filesystem::path>& settings);

    SaveOutcome save_if_changed(const ui::UiState& state, std::chrono::steady_clock::time_point now);
    // At exit: a failed write is tried once more, without the spacing.
    SaveOutcome save_at_exit(const ui::UiState& state, std::chrono::steady_clock::time_point now);

    std::optional<std::filesystem::path> path;
    std::optional<std::string> last_error;
    std::optional<std::chrono::steady_clock::time_point> last_write;
    std::optional<nlohmann::json> written;
    bool restore_failed = false;
};

struct Workspace::Loaded {
    Workspace workspace;
    std::optional<ui::UiState> state;
    std::optional<std::string> message;
};

}  // namespace quorvane::workspace
