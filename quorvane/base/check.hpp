// Checked invariants of the product. A broken invariant is a bug, never an
// expected failure: it throws the program's one InternalError (from the bottom
// floor, so family libraries throw the same type), which only the guards (the
// running command, the frame, worker entries, export entry points) catch.
// QV_DEBUG_CHECK costs nothing outside checked builds.
#pragma once

#include "ostrel/base/check.hpp"

namespace quorvane {

using InternalError = ostrel::base::InternalError;

}  // namespace quorvane

#define QV_CHECK(cond, msg) OSTREL_CHECK(cond, msg)

#if defined(QV_CHECKED) || !defined(NDEBUG)
#define QV_DEBUG_CHECK(cond, msg) QV_CHECK(cond, msg)
#else
#define QV_DEBUG_CHECK(cond, msg) \
    do {                          \
    } while (false)
#endif
