// Checked invariants. A broken invariant is a bug, never an expected failure: it throws
// InternalError, which only the guards (the running command, the frame, worker entries,
// export entry points) catch. QV_DEBUG_CHECK costs nothing outside checked builds.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvane {

class InternalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void fail_check(const char* condition, const char* file, int line, const std::string& message);

}  // namespace quorvane

#define QV_CHECK(cond, msg)                                                   \
    do {                                                                      \
        if (!(cond)) ::quorvane::fail_check(#cond, __FILE__, __LINE__, (msg)); \
    } while (false)

#if defined(QV_CHECKED) || !defined(NDEBUG)
#define QV_DEBUG_CHECK(cond, msg) QV_CHECK(cond, msg)
#else
#define QV_DEBUG_CHECK(cond, msg) \
    do {                          \
    } while (false)
#endif
