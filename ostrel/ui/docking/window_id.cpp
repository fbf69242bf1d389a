#include "ostrel/ui/docking/window_id.hpp"

#include <atomic>
#include <random>

namespace ostrel::ui::docking {

namespace {
std::atomic<std::uint64_t>& counter() {
    static std::atomic<std::uint64_t> value{[] {
        std::random_device rd;
        const std::uint64_t wide = (std::uint64_t{rd()} << 32U) ^ std::uint64_t{rd()};
        return wide >> 1U;
    }()};
    return value;
}
}  // namespace

std::uint64_t fresh_window_id() { return counter().fetch_add(1, std::memory_order_relaxed); }

}  // namespace ostrel::ui::docking
