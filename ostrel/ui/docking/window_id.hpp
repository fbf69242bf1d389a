#pragma once
// The process-wide source of floating-window identities. It starts at a random value
// below 2^63 so that ids from different runs rarely meet, and hands out each value once.

#include <cstdint>

namespace ostrel::ui::docking {

std::uint64_t fresh_window_id();

}  // namespace ostrel::ui::docking
