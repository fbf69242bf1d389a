// Saving a captured window image for `ui.screenshot`: into a file the client names
// (checked by the automation file guard and written through the atomic writer, so
// a failed save never destroys what was there), or into this process's private
// screenshot folder, and building the reply.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane::ui::control {

// The reply: {ok, request, result: {height, path, width}} or {error, ok, request}.
nlohmann::json save_screenshot(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                               const std::optional<std::string>& path, std::uint64_t sequence);

// The process's private folder, made once (mode 0700) in the temporary folder, or
// the text of why it could not be made.
const std::expected<std::filesystem::path, std::string>& private_shot_dir();

// The image format a screenshot path asks for: "png", or the refusal text.
std::expected<std::string, std::string> screenshot_format(const std::filesystem::path& path);

}  // namespace quorvane::ui::control
