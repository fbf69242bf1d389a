// Reader of ACAD_TABLE records. A table's cell count is the product of two
// numbers from the file, so it is bounded per table (clamps and a check that
// a large grid is backed by as many cell groups) and per file by a cell
// budget shared by every table of the file.
#pragma once

#include <cstdint>

#include "quorvane/doc/entities/table.hpp"
#include "quorvane/io/dxf_read/common.hpp"

namespace quorvane::io::dxf_read::entities {

// What the whole-file reader gives every file for all its tables together.
inline constexpr std::uint64_t kTableCellBudget = 4'000'000;

// Never fails. A table the budget no longer holds keeps only its insertion
// point and leaves the budget as it was.
doc::Table table_entity(Tags tags, std::uint64_t& cell_budget);

}  // namespace quorvane::io::dxf_read::entities
