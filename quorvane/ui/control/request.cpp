#include "quorvane/ui/control/request.hpp"

namespace quorvane::ui::control {

ReplySender::~ReplySender() {
    if (!slot_) return;
    std::lock_guard guard(slot_->mutex);
    slot_->sender_gone = true;
    slot_->ready.notify_all();
}

bool ReplySender::send(nlohmann::json reply) {
    if (!slot_) return false;
    std::lock_guard guard(slot_->mutex);
    if (slot_->receiver_gone || slot_->value) return false;
    slot_->value = std::move(reply);
    slot_->ready.notify_all();
    return true;
}

std::pair<ControlRequest, PendingReply> ControlRequest::make(std::string method, nlohmann::json params) {
    auto slot = std::make_shared<detail::ReplySlot>();
    auto taken = std::make_shared<std::atomic<std::uint8_t>>(WAITING);
    return {ControlRequest{ReplySender(slot), std::move(method), std::move(params), taken},
            PendingReply(slot, taken)};
}

void PendingReply::give_up() {
    if (!taken_) return;
    std::uint8_t expected = WAITING;
    taken_->compare_exchange_strong(expected, GIVEN_UP);
}

PendingReply::~PendingReply() {
    give_up();
    if (slot_) {
        std::lock_guard guard(slot_->mutex);
        slot_->receiver_gone = true;
    }
}

// Waiting consumes the receiving end: a reply sent afterwards is refused.
nlohmann::json PendingReply::wait(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(slot_->mutex);
        slot_->ready.wait_for(lock, timeout, [&] { return slot_->value.has_value() || slot_->sender_gone; });
        if (slot_->value) {
            slot_->receiver_gone = true;
            return std::move(*slot_->value);
        }
    }
    std::uint8_t expected = WAITING;
    const bool never_ran = taken_->compare_exchange_strong(expected, GIVEN_UP);
    std::lock_guard guard(slot_->mutex);
    slot_->receiver_gone = true;
    if (never_ran) return nlohmann::json{{"error", "timeout"}, {"ok", false}, {"status", "not-run"}};
    if (slot_->value) return std::move(*slot_->value);
    return nlohmann::json{{"error", "timeout"}, {"ok", false}, {"status", "may-have-run"}};
}

nlohmann::json ok(nlohmann::json result) { return nlohmann::json{{"ok", true}, {"result", std::move(result)}}; }

nlohmann::json err(std::string_view text) { return nlohmann::json{{"error", std::string(text)}, {"ok", false}}; }

RequestQueue::Push RequestQueue::push(ControlRequest&& r) {
    std::lock_guard guard(mutex_);
    if (!receiver_alive_) return Push::Gone;
    if (items_.size() >= capacity_) return Push::Full;
    items_.push_back(std::move(r));
    return Push::Queued;
}

std::optional<ControlRequest> RequestQueue::try_pop() {
    std::lock_guard guard(mutex_);
    if (items_.empty()) return std::nullopt;
    ControlRequest r = std::move(items_.front());
    items_.pop_front();
    return r;
}

void RequestQueue::close_receiver() {
    std::deque<ControlRequest> dropped;
    {
        std::lock_guard guard(mutex_);
        receiver_alive_ = false;
        dropped.swap(items_);
    }
}

bool RequestQueue::receiver_alive() const {
    std::lock_guard guard(mutex_);
    return receiver_alive_;
}

}  // namespace quorvane::ui::control
