// Broken internal invariants of the PDF library. These mean a bug in the library or in
// its caller (unbalanced pushes, a reference nobody defined), never bad input: they
// throw InternalError, which the writer front catches and reports as a failed export.
#pragma once

#include <stdexcept>
#include <string>

namespace ostrel::varnic {

class InternalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void internal_failure(const std::string& message);

}  // namespace ostrel::varnic

#define VARNIC_CHECK(cond, message)                                  \
    do {                                                             \
        if (!(cond)) ::ostrel::varnic::internal_failure(message);    \
    } while (false)
