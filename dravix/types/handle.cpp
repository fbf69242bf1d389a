#include "dravix/types/handle.hpp"

#include <fmt/format.h>

namespace dravix {

std::string hex_text(std::uint64_t value) { return fmt::format("0x{:X}", value); }

std::string Handle::text() const { return hex_text(value); }

}  // namespace dravix
