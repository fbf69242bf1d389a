#include "ostrel/varnic/check.hpp"

namespace ostrel::varnic {

void internal_failure(const std::string& message) { throw InternalError(message); }

}  // namespace ostrel::varnic
