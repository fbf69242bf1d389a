// Checked invariants for the whole program, family libraries and product alike.
// A broken invariant is a bug, never an expected failure: it throws
// InternalError, which only the guards (the running command, the frame, worker
// entries, export entry points) catch.
#pragma once

#include <stdexcept>
#include <string>

namespace ostrel::base {

class InternalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void fail_check(const char* condition, const char* file, int line, const std::string& message);

}  // namespace ostrel::base

#define OSTREL_CHECK(cond, msg)                                                   \
    do {                                                                          \
        if (!(cond)) ::ostrel::base::fail_check(#cond, __FILE__, __LINE__, (msg)); \
    } while (false)
