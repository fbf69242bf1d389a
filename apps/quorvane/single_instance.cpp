#include "apps/quorvane/single_instance.hpp"

#include <filesystem>
#include <utility>

#include "ostrel/base/utf8.hpp"

namespace quorvane::single_instance {

void Server::hand_in(std::vector<std::string> paths, bool raise) {
    std::function<void()> wake;
    {
        std::lock_guard guard(inbox_->lock);
        for (std::string& p : paths) inbox_->paths.push_back(std::move(p));
        inbox_->raise = inbox_->raise || raise;
        wake = inbox_->wake;
    }
    // Outside the lock: the callback may take it again.
    if (wake) wake();
}

void Server::set_wake(std::function<void()> wake) {
    std::lock_guard guard(inbox_->lock);
    inbox_->wake = std::move(wake);
}

std::vector<std::string> Server::take_paths() {
    std::lock_guard guard(inbox_->lock);
    return std::exchange(inbox_->paths, {});
}

bool Server::take_raise() {
    std::lock_guard guard(inbox_->lock);
    return std::exchange(inbox_->raise, false);
}

std::optional<std::vector<std::string>> absolute(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths) {
        if (p.empty()) {
            out.emplace_back();
            continue;
        }
        std::error_code ec;
        const std::filesystem::path abs = std::filesystem::absolute(p, ec);
        std::string text = ec ? p : abs.string();
        if (!ostrel::base::is_valid_utf8(text)) return std::nullopt;
        out.push_back(std::move(text));
    }
    return out;
}

}  // namespace quorvane::single_instance
