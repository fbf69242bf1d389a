#include "quorvane/doc/store/refedit.hpp"

#include "quorvane/doc/drawing.hpp"

namespace quorvane::doc {

void Drawing::end_refedit_discard(const RefEdit& edit) {
    // Objects made during the edit have no source and stay in their space.
    for (const WorkItem& item : edit.working)
        if (item.source) remove_entity(item.copy);
    for (const auto& [copy, source] : edit.faded) remove_entity(copy);
    if (EntityStore* store = store_holding(edit.insert)) {
        const bool was_visible = edit.was_visible;
        store->modify(edit.insert, [was_visible](Entity& e) { e.common.visible = was_visible; });
    }
    refedit.reset();
}

CommittedDrawing Drawing::committed() const {
    if (!refedit) return CommittedDrawing::borrow(*this);
    Drawing copy = *this;  // shares chunks, blocks, rasters and the foreign store
    copy.end_refedit_discard(*refedit);
    return CommittedDrawing::own(std::move(copy));
}

}  // namespace quorvane::doc
