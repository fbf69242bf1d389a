// What the interface shows for the command in progress: its prompt, the prompt
// line of the command line, and the rubber-band entities at the cursor.
#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "quorvane/engine/guard.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {

std::optional<Prompt> Session::current_prompt() const {
    if (running_ == nullptr) return std::nullopt;
    return running_->command->prompt(*this);
}

std::string Session::prompt_text() const {
    if (running_ == nullptr) return "Command:";
    const std::string line = fmt::format("{} {}", ostrel::base::to_ascii_upper(running_->name),
                                         running_->command->prompt(*this).display());
    return suspended_ != nullptr ? ">>" + line : line;
}

std::optional<std::string> Session::running() const {
    if (running_ == nullptr) return std::nullopt;
    return ostrel::base::to_ascii_upper(running_->name);
}

std::vector<doc::Entity> Session::preview(geom::Vec2 at) const {
    if (running_ == nullptr) return {};
    std::vector<doc::Entity> out = running_->command->preview_objects(*this, at);
    doc::Common common = current_common();
    // Beside complete objects the rubber band is drawn in one blue so it stands apart.
    if (!out.empty()) common.color = color::Color::true_color(47, 107, 255);
    for (auto& kind : running_->command->preview(*this, at)) out.push_back(doc::Entity{{}, common, std::move(kind)});
    return out;
}

}  // namespace quorvane::engine
