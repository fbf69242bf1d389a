// The engine's state of one open document: its current and saved drawing, its
// selection, its undo and redo records under undo control, its title and path,
// the space on screen and the last view of every space.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/doc/store/handle.hpp"
#include "quorvane/doc/store/space.hpp"
#include "quorvane/engine/state/undoctl.hpp"
#include "quorvane/engine/state/view.hpp"

namespace quorvane::engine {

// The most ZOOM Previous views a document keeps.
inline constexpr std::size_t VIEW_HISTORY_CAP = 50;

struct DocState {
    std::shared_ptr<const doc::Drawing> drawing;
    std::vector<Snapshot> undo;  // newest last
    std::vector<Snapshot> redo;  // newest last
    UndoCtl undo_ctl;
    std::vector<doc::Handle> selection;
    std::vector<doc::Handle> previous_selection;
    std::optional<std::string> path;
    std::string title;
    std::shared_ptr<const doc::Drawing> saved;
    std::uint64_t revision = 1;
    doc::Space space = doc::Space::model();
    std::optional<doc::Handle> active_vp;
    std::vector<std::pair<doc::Space, View>> views;
    std::vector<View> view_history;  // oldest first
    std::uint64_t uid = 0;           // unique in the process, never reused
    bool binary = false;
    bool tilt_notice_shown = false;
    // The drawing the session itself made writable; only that one is changed in place.
    const doc::Drawing* writable = nullptr;

    // A state around a drawing that `drawing` and `saved` both hold.
    static DocState make(std::shared_ptr<const doc::Drawing> drawing, std::string title,
                         std::optional<std::string> path = std::nullopt);

    // The document has changes since it was opened or saved (pointer identity).
    bool dirty() const { return drawing != saved; }

    // The space edits go to; model space while a layout viewport is active.
    doc::Space edit_space() const { return space; }

    // The view of the edited space (the default view until one is stored).
    View view() const;
    // Stores the view of the current space; false when it is not valid.
    bool store_view(const View& v);
    // Stores a valid view and keeps the one it replaces for ZOOM Previous.
    bool set_view(const View& v);

    // Records a step under the undo mode; every new step ends the redo history.
    void push_undo(Snapshot step);
    void set_undo_control(UndoMode mode);
    // Folds the open group into one record labelled "Group"; false when none was open.
    bool end_undo_group();
    void undo_mark();
    // Puts `step` in place and answers the record that takes it back.
    Snapshot swap_in(Snapshot step);
};

}  // namespace quorvane::engine
