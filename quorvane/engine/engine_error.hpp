// The engine's error: one complete sentence for the user, tagged with the command
// that failed. The edition shows its own name wherever the product's would appear.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::engine {

// The edition's name replaces the product word in every text the user sees.
std::string edition_text(std::string_view text);

class EngineError {
public:
    EngineError(std::string command, std::string_view text) : command_(std::move(command)), text_(edition_text(text)) {}

    const std::string& command() const { return command_; }
    const std::string& message() const { return text_; }
    bool operator==(const EngineError&) const = default;

private:
    std::string command_;
    std::string text_;
};

}  // namespace quorvane::engine
