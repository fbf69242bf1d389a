#include "ostrel/base/check.hpp"

#include <fmt/format.h>

namespace ostrel::base {

void fail_check(const char* condition, const char* file, int line, const std::string& message) {
    throw InternalError(fmt::format("internal error: {} ({} failed at {}:{})", message, condition, file, line));
}

}  // namespace ostrel::base
