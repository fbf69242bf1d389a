#include "dravix/entities/table_entity.hpp"

namespace dravix {

void TableEntity::visit_object_handles_mut(const std::function<void(Handle&)>& visit) {
    for (auto* h : {&block_record, &table_style, &content})
        if (*h) visit(**h);
    for (auto& cell : cells)
        for (auto& c : cell.contents) {
            if (c.object) visit(*c.object);
            if (c.value.has_handle) visit(c.value.handle);
        }
}

}  // namespace dravix
