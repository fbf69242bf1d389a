// A one-message channel between a worker thread and the main thread: the worker
// sends at most once, the main thread looks without waiting, and a worker that ends
// without sending is told apart from one still at work.
#pragma once

#include <mutex>
#include <memory>
#include <optional>
#include <utility>

namespace quorvane::ui {

template <class T>
class OneShot {
public:
    enum class State { Waiting, Ready, Gone };

    void send(T value) {
        std::lock_guard lock(mutex_);
        if (!value_ && !closed_) value_.emplace(std::move(value));
        closed_ = true;
    }
    // The sender ends; unsent, the receiver sees Gone.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    State state() const {
        std::lock_guard lock(mutex_);
        if (value_) return State::Ready;
        return closed_ ? State::Gone : State::Waiting;
    }
    std::optional<T> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(value_, std::nullopt);
    }

private:
    mutable std::mutex mutex_;
    std::optional<T> value_;
    bool closed_ = false;
};

// Closes the channel when the sending thread leaves, however it leaves.
template <class T>
struct SenderGuard {
    std::shared_ptr<OneShot<T>> channel;
    ~SenderGuard() {
        if (channel) channel->close();
    }
};

}  // namespace quorvane::ui
