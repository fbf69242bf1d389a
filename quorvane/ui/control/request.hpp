// What crosses from a control connection's thread to the main thread: the request
// with its one-shot reply channel and the taken flag that settles the race between
// the main thread taking a request and the connection giving it up. Also the reply
// envelopes every control method returns, and the bounded request queue.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace quorvane::ui::control {

namespace detail {
struct ReplySlot {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<nlohmann::json> value;
    bool sender_gone = false;
    bool receiver_gone = false;
};
}  // namespace detail

// 0 waiting, 1 taken by the main thread, 2 given up by the connection.
enum : std::uint8_t { WAITING = 0, TAKEN = 1, GIVEN_UP = 2 };

// The sending end of one request's reply channel. Dropping it unsent wakes the waiter.
class ReplySender {
public:
    explicit ReplySender(std::shared_ptr<detail::ReplySlot> slot) : slot_(std::move(slot)) {}
    ReplySender(ReplySender&&) noexcept = default;
    ReplySender& operator=(ReplySender&&) noexcept = default;
    ReplySender(const ReplySender&) = delete;
    ~ReplySender();
    // False when the waiting side has gone.
    bool send(nlohmann::json reply);

private:
    std::shared_ptr<detail::ReplySlot> slot_;
};

struct ControlRequest;

class PendingReply {
public:
    PendingReply(std::shared_ptr<detail::ReplySlot> slot, std::shared_ptr<std::atomic<std::uint8_t>> taken)
        : slot_(std::move(slot)), taken_(std::move(taken)) {}
    PendingReply(PendingReply&&) noexcept = default;
    PendingReply(const PendingReply&) = delete;
    ~PendingReply();
    // Always gives a reply: the main thread's, or one of the two "timeout" replies.
    nlohmann::json wait(std::chrono::milliseconds timeout);

private:
    void give_up();
    std::shared_ptr<detail::ReplySlot> slot_;
    std::shared_ptr<std::atomic<std::uint8_t>> taken_;
};

struct ControlRequest {
    ReplySender reply;
    std::string method;
    nlohmann::json params;
    std::shared_ptr<std::atomic<std::uint8_t>> taken;

    static std::pair<ControlRequest, PendingReply> make(std::string method, nlohmann::json params);
    // The main thread's claim: false when the connection gave the request up.
    bool take() {
        std::uint8_t expected = WAITING;
        return taken->compare_exchange_strong(expected, TAKEN);
    }
};

// Reply envelopes: keys in byte order, as every JSON object here.
nlohmann::json ok(nlohmann::json result);
nlohmann::json err(std::string_view text);
template <class E>
nlohmann::json wrap(const std::optional<E>& error, nlohmann::json result) {
    return error ? err(*error) : ok(std::move(result));
}

// The bounded queue of requests on their way to the main thread.
class RequestQueue {
public:
    enum class Push { Queued, Full, Gone };

    explicit RequestQueue(std::size_t capacity) : capacity_(capacity) {}
    Push push(ControlRequest&& r);
    std::optional<ControlRequest> try_pop();
    // The main thread's end is gone: queued requests are dropped (their waiters wake).
    void close_receiver();
    bool receiver_alive() const;

private:
    mutable std::mutex mutex_;
    std::deque<ControlRequest> items_;
    std::size_t capacity_;
    bool receiver_alive_ = true;
};

}  // namespace quorvane::ui::control
