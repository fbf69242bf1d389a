#include "quorvane/engine/state/undoctl.hpp"

#include <algorithm>

#include "quorvane/engine/state/doc_state.hpp"

namespace quorvane::engine {
namespace {

void drop_marks_above(std::vector<std::size_t>& marks, std::size_t depth) {
    std::erase_if(marks, [&](std::size_t m) { return m > depth; });
}

}  // namespace

std::int64_t UndoCtl::bits() const {
    std::int64_t v = 0;
    if (mode != UndoMode::None) v += 1;
    if (mode == UndoMode::One) v += 2;
    if (autostep) v += 4;
    if (group) v += 8;
    if (combine) v += 16;
    if (layer) v += 32;
    return v;
}

void DocState::push_undo(Snapshot step) {
    redo.clear();
    switch (undo_ctl.mode) {
        case UndoMode::None: undo.clear(); return;
        case UndoMode::One:
            undo.clear();
            undo.push_back(std::move(step));
            return;
        case UndoMode::All: break;
    }
    const std::size_t depth = undo.size();
    drop_marks_above(undo_ctl.marks, depth);
    if (undo_ctl.group && *undo_ctl.group > depth) undo_ctl.group = depth;
    undo.push_back(std::move(step));
    if (undo.size() <= UNDO_CAP) return;
    const std::size_t n = undo.size() - UNDO_CAP;
    undo.erase(undo.begin(), undo.begin() + static_cast<std::ptrdiff_t>(n));
    for (auto& m : undo_ctl.marks) m = m > n ? m - n : 0;
    if (undo_ctl.group) undo_ctl.group = *undo_ctl.group > n ? *undo_ctl.group - n : 0;
}

void DocState::set_undo_control(UndoMode mode) {
    undo_ctl.mode = mode;
    if (mode == UndoMode::All) return;
    undo_ctl.group.reset();
    undo_ctl.marks.clear();
    redo.clear();
    const std::size_t keep = mode == UndoMode::One ? 1 : 0;
    if (undo.size() > keep) undo.erase(undo.begin(), undo.end() - static_cast<std::ptrdiff_t>(keep));
}

bool DocState::end_undo_group() {
    const auto start = std::exchange(undo_ctl.group, std::nullopt);
    if (!start) return false;
    if (undo.size() > *start) {
        undo.resize(*start + 1);
        undo[*start].label = "Group";
    }
    drop_marks_above(undo_ctl.marks, *start);
    return true;
}

void DocState::undo_mark() {
    drop_marks_above(undo_ctl.marks, undo.size());
    const bool full = undo_ctl.marks.size() >= MARK_CAP;
    undo_ctl.marks.push_back(undo.size());
    if (full) undo_ctl.marks.erase(undo_ctl.marks.begin());
}

}  // namespace quorvane::engine
