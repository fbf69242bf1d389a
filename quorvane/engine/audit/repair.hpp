// The audit pass: every check of the audit, in a fixed order, each repairing
// what it finds in the drawing itself. It never fails: whatever it meets
// becomes a finding and a repair.
//
// AUDIT runs it on a private copy and keeps the copy only when asked to fix;
// RECOVER runs it on a newly opened drawing. Nobody else may read the drawing
// during the pass.
#pragma once

#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/audit/report.hpp"

namespace quorvane::engine::audit {

std::vector<Issue> repair(doc::Drawing& d);

}  // namespace quorvane::engine::audit
