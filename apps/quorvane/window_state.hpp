// The main window's stored geometry, kept between runs in the settings folder's
// "window-state.json": a JSON object of texts, the geometry under "window" in
// the form "(inner_size_points: (x: 1600, y: 1000))".
//
// Before the window opens, a stored geometry smaller than the window's minimum
// inner size is removed, so the window never opens smaller than the layout
// can use; without a stored geometry the window opens centred at its default
// size.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvane {

// The number after `label` in `text`, up to the first ')' or ',' or the end,
// trimmed; none when the label is missing or the rest is not a number.
std::optional<float> without_tiny_window(std::string_view text, std::string_view label);

namespace window_state {

// The state file inside the settings folder.
std::filesystem::path file_in(const std::filesystem::path& settings);

// Removes a stored window smaller than 900 × 560 points; whether a stored
// window exists afterwards. Any failure counts as "no stored window".
bool clean(const std::optional<std::filesystem::path>& settings);

// The stored inner size, when there is a usable one.
std::optional<std::pair<int, int>> stored_size(const std::optional<std::filesystem::path>& settings);

// Stores the window's inner size, keeping the file's other entries. Failures
// are dropped: the next run then opens at the default size.
void store(const std::optional<std::filesystem::path>& settings, int width, int height);

}  // namespace window_state
}  // namespace quorvane
