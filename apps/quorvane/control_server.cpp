#include "apps/quorvane/control_server.hpp"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <variant>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "apps/quorvane/request_line.hpp"
#include "quorvane/base/log.hpp"
#include "quorvane/mcp/control_token.hpp"

namespace quorvane::control_server {
namespace {

using nlohmann::json;
using ui::control::ControlRequest;
using ui::control::RequestQueue;

constexpr std::string_view TARGET = "quorvane::control_server";
constexpr std::size_t READ_CHUNK = 8192;

struct Shared {
    std::shared_ptr<RequestQueue> queue;
    std::function<void()> wake;
    ServerLimits limits;
    std::string token;
    std::atomic<std::uint64_t> connections{0};
    std::atomic<std::uint64_t> in_flight{0};
    std::atomic<std::uint64_t> answering{0};  // requests queued whose reply is not yet written
};

void set_timeout(int fd, int option, std::chrono::seconds t) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(t.count());
    (void)::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

bool send_line(int fd, const json& reply) {
    std::string text = reply.dump(-1, ' ', false, json::error_handler_t::replace);
    text += '\n';
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The bytes of the current line this connection holds against the shared budget.
class Held {
public:
    explicit Held(std::atomic<std::uint64_t>& count, std::uint64_t budget) : count_(count), budget_(budget) {}
    ~Held() { release(); }
    bool add(std::uint64_t n) {
        std::uint64_t now = count_.load();
        do {
            if (now > budget_ || n > budget_ - now) return false;
        } while (!count_.compare_exchange_weak(now, now + n));
        held_ += n;
        return true;
    }
    void release() {
        count_.fetch_sub(held_);
        held_ = 0;
    }

private:
    std::atomic<std::uint64_t>& count_;
    std::uint64_t budget_;
    std::uint64_t held_ = 0;
};

struct LineReader {
    int fd;
    char buffer[READ_CHUNK];
    std::size_t start = 0, end = 0;
};

enum class Read { Line, Closed, Error };

struct ReadOutcome {
    Read kind = Read::Line;
    std::string error;  // the refusal that ends the connection, when kind is Error
};

ReadOutcome read_line(LineReader& r, std::string& line, Held& held, const ServerLimits& limits) {
    for (;;) {
        if (r.start == r.end) {
            ssize_t n;
            do n = ::recv(r.fd, r.buffer, READ_CHUNK, 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0) {
                if (line.empty()) return {Read::Closed, {}};
                if (n == 0) return {Read::Line, {}};
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ETIMEDOUT)
                    return {Read::Error, "request line not completed in time; closing the connection"};
                return {Read::Error, std::strerror(errno)};
            }
            r.start = 0;
            r.end = static_cast<std::size_t>(n);
        }
        const char* from = r.buffer + r.start;
        const std::size_t avail = r.end - r.start;
        const void* nl = std::memchr(from, '\n', avail);
        std::size_t take = nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - from) + 1 : avail;
        const std::uint64_t room = limits.max_line_bytes + 1 - std::min<std::uint64_t>(line.size(), limits.max_line_bytes + 1);
        take = std::min<std::size_t>(take, room);
        if (!held.add(take)) return {Read::Error, "too many large requests in flight; try again later"};
        line.append(from, take);
        r.start += take;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return {Read::Line, {}};
        }
        if (line.size() > limits.max_line_bytes)
            return {Read::Error, fmt::format("request line longer than {} bytes; closing the connection", limits.max_line_bytes)};
    }
}

// Queues one request and waits for its reply; none when the connection must close.
std::optional<json> answer(Shared& s, ParsedLine parsed, bool& queued) {
    auto [request, pending] = ControlRequest::make(std::move(parsed.method), std::move(parsed.params));
    s.answering.fetch_add(1);  // before the main thread can see the request
    switch (s.queue->push(std::move(request))) {
        case RequestQueue::Push::Gone: s.answering.fetch_sub(1); return std::nullopt;
        case RequestQueue::Push::Full:
            s.answering.fetch_sub(1);
            return json{{"error", "busy: too many queued requests"}, {"id", parsed.id}, {"ok", false}, {"status", "not-run"}};
        case RequestQueue::Push::Queued: break;
    }
    queued = true;
    if (s.wake) s.wake();
    json reply = pending.wait(s.limits.reply_timeout);
    if (reply.is_object()) reply["id"] = parsed.id;
    return reply;
}

void serve(std::shared_ptr<Shared> s, int fd) {
    set_timeout(fd, SO_RCVTIMEO, s->limits.read_timeout);
    set_timeout(fd, SO_SNDTIMEO, s->limits.write_timeout);
    auto reader = std::make_unique<LineReader>();
    reader->fd = fd;
    Held held(s->in_flight, s->limits.max_bytes_in_flight);
    std::string line;
    for (;;) {
        held.release();
        line.clear();
        const ReadOutcome read = read_line(*reader, line, held, s->limits);
        if (read.kind == Read::Closed) break;
        if (read.kind == Read::Error) {
            (void)send_line(fd, json{{"error", read.error}, {"ok", false}});
            break;
        }
        LineOutcome outcome = parse_line(line, s->token);
        if (std::holds_alternative<Skip>(outcome)) continue;
        if (auto* refusal = std::get_if<Refusal>(&outcome)) {
            (void)send_line(fd, refusal->reply());
            break;
        }
        bool queued = false;
        auto reply = answer(*s, std::move(std::get<ParsedLine>(outcome)), queued);
        const bool sent = reply && send_line(fd, *reply);
        if (queued) s->answering.fetch_sub(1);
        if (!sent) break;
    }
    ::close(fd);
}

void accept_loop(std::shared_ptr<Shared> s, int listener) {
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        set_timeout(fd, SO_SNDTIMEO, s->limits.write_timeout);
        if (s->connections.fetch_add(1) >= s->limits.max_connections) {
            s->connections.fetch_sub(1);
            (void)send_line(fd, json{{"error", "too many control connections"}, {"ok", false}});
            ::close(fd);
            continue;
        }
        try {
            std::thread([s, fd] {
                serve(s, fd);
                s->connections.fetch_sub(1);
            }).detach();
        } catch (const std::system_error&) {
            s->connections.fetch_sub(1);
            ::close(fd);
        }
    }
}

std::optional<std::pair<int, std::uint16_t>> bind_loopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    const int on = 1;
    (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    return std::pair{fd, ntohs(addr.sin_port)};
}

}  // namespace

Started start(std::uint16_t port, std::function<void()> wake, ServerLimits limits) {
    auto queue = std::make_shared<RequestQueue>(limits.queue_capacity);
    const auto gone = [&] {
        queue->close_receiver();
        return Started{queue, std::nullopt, {}};
    };
    auto bound = bind_loopback(port);
    if (!bound) {
        log::error(TARGET, "control server failed to bind 127.0.0.1:{}: {}", port, std::strerror(errno));
        return gone();
    }
    const auto [listener, actual] = *bound;
    // The token file is named after the port really bound, so that a client started
    // with port 0 finds it.
    auto token = mcp::control_token::issue(actual);
    if (!token) {
        log::error(TARGET, "control server not started: could not write the control token: {}", token.error().message());
        ::close(listener);
        return gone();
    }
    if (auto path = mcp::control_token::token_path(actual))
        log::info(TARGET, "control server listening on 127.0.0.1:{} (token in {})", actual, path->string());
    auto shared = std::make_shared<Shared>();
    shared->queue = queue;
    shared->wake = std::move(wake);
    shared->limits = limits;
    shared->token = std::move(*token);
    std::thread([shared, listener] { accept_loop(shared, listener); }).detach();
    auto flush = [shared](std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (shared->answering.load() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    return Started{queue, actual, flush};
}

}  // namespace quorvane::control_server
