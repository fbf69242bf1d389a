#include "quorvane/ui/capture.hpp"

#include "quorvane/ui/control/screenshot.hpp"

namespace quorvane::ui::capture {
namespace {

constexpr auto SETTLE = std::chrono::milliseconds(120);
constexpr auto GIVE_UP = std::chrono::seconds(8);
constexpr std::uint64_t SETTLE_PASSES = 3;

nlohmann::json failure(std::string_view text, std::uint64_t sequence) {
    return nlohmann::json{{"error", std::string(text)}, {"ok", false}, {"request", sequence}};
}

}  // namespace

void Queue::admit(control::ReplySender reply, std::optional<std::string> path, std::uint64_t passes) {
    waiting_.push_back(Waiting{std::move(reply), std::move(path), next_sequence_++, passes,
                               std::chrono::steady_clock::now()});
}

bool Queue::due(const Waiting& w, std::uint64_t passes) const {
    return passes >= w.passes_at_admit + SETTLE_PASSES && std::chrono::steady_clock::now() - w.admitted >= SETTLE;
}

bool Queue::wants_frame(std::uint64_t passes) const {
    for (const auto& w : waiting_)
        if (due(w, passes)) return true;
    return false;
}

void Queue::deliver(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                    std::uint64_t passes) {
    std::vector<Waiting> later;
    for (auto& w : waiting_) {
        if (!due(w, passes)) {
            later.push_back(std::move(w));
            continue;
        }
        w.reply.send(control::save_screenshot(width, height, rgba, w.path, w.sequence));
    }
    waiting_ = std::move(later);
}

void Queue::expire() {
    std::vector<Waiting> later;
    const auto now = std::chrono::steady_clock::now();
    for (auto& w : waiting_) {
        if (now - w.admitted >= GIVE_UP) w.reply.send(failure("screenshot timed out waiting for a presented frame", w.sequence));
        else later.push_back(std::move(w));
    }
    waiting_ = std::move(later);
}

void Queue::cancel_all() {
    for (auto& w : waiting_) w.reply.send(failure("screenshot cancelled: the window is closing", w.sequence));
    waiting_.clear();
}

}  // namespace quorvane::ui::capture
