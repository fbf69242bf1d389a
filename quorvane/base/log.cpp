#include "quorvane/base/log.hpp"

#include <atomic>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

namespace quorvane::log {
namespace {

std::atomic<Sink*>& sink_cell() {
    static std::atomic<Sink*> cell{nullptr};
    return cell;
}

thread_local std::string own_name;

}  // namespace

bool install(Sink* sink) {
    Sink* expected = nullptr;
    return sink_cell().compare_exchange_strong(expected, sink);
}

Sink* installed() { return sink_cell().load(std::memory_order_acquire); }

void name_thread(std::string_view name) { own_name = name; }

std::string_view thread_name() {
    if (!own_name.empty()) return own_name;
    return ::syscall(SYS_gettid) == ::getpid() ? "main" : "?";
}

void record(Level level, std::string_view target, std::string_view message) {
    Sink* s = installed();
    if (s != nullptr && s->enabled(level, target)) s->write(level, target, message);
}

}  // namespace quorvane::log
