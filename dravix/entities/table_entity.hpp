// The table entity's record as far as the document needs it: its common data and
// the object handles it holds. The table reader and writer give it its cells.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "dravix/entities/entity_common.hpp"

namespace dravix {

struct CellValue {
    bool has_handle = false;
    Handle handle{};
    bool operator==(const CellValue&) const = default;
};

struct TableCellContent {
    std::optional<Handle> object;  // a block or field the content refers to
    CellValue value;
    bool operator==(const TableCellContent&) const = default;
};

struct TableCell {
    std::vector<TableCellContent> contents;
    bool operator==(const TableCell&) const = default;
};

struct TableEntity {
    EntityCommon common;
    std::optional<Handle> block_record, table_style, content;
    std::vector<TableCell> cells;

    // Calls the visitor once per object handle held, by reference, in field order;
    // adds, removes and reorders nothing.
    void visit_object_handles_mut(const std::function<void(Handle&)>& visit);
    bool operator==(const TableEntity&) const = default;
};

}  // namespace dravix
