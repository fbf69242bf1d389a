#include "apps/quorvane/dwg_worker.hpp"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace quorvane::dwg_worker {
namespace {

// A request larger than this is not read further; the answer is the same.
constexpr std::size_t MAX_REQUEST = 64u << 20;

void drain_input() {
    char buffer[65536];
    std::size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        total += static_cast<std::size_t>(n);
        if (total > MAX_REQUEST) return;
    }
}

}  // namespace

std::optional<int> serve_if_asked(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--dwg-worker") != 0) return std::nullopt;
    drain_input();
    constexpr std::string_view answer =
        "{\"error\":\"DWG conversion is not available in this build.\",\"ok\":false}\n";
    std::string_view rest = answer;
    while (!rest.empty()) {
        const ssize_t n = ::write(1, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 1;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace quorvane::dwg_worker
