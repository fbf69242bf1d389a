// Undo control of one document: how many steps are kept, the open UNDO group and
// the UNDO marks, and the record of one step. A step is the whole drawing as it
// was before; drawings are shared and copied on write, so a record costs one
// reference, not a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/store/handle.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine {

// The most steps a document keeps, and the most marks.
inline constexpr std::size_t UNDO_CAP = 2000;
inline constexpr std::size_t MARK_CAP = 1000;

// One undo or redo record: the drawing that undoing (or redoing) the step restores.
struct Snapshot {
    std::string label;
    std::vector<doc::Handle> selection;
    std::shared_ptr<const doc::Drawing> drawing;
};

// All: every step up to the cap; None: nothing is recorded; One: only the last step.
enum class UndoMode { All, None, One };

struct UndoCtl {
    std::optional<std::size_t> group;  // depth at which the open UNDO group began
    std::vector<std::size_t> marks;    // ascending depths
    bool autostep = true;              // UNDO Auto
    bool combine = true;
    bool layer = true;
    UndoMode mode = UndoMode::All;

    // The UNDOCTL value: 1 undo on, 2 one step only, 4 auto, 8 group open, 16 combine, 32 layer.
    std::int64_t bits() const;
};

}  // namespace quorvane::engine
