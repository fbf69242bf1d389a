#include "quorvane/engine/state/doc_state.hpp"

#include <algorithm>
#include <atomic>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::engine {
namespace {

std::uint64_t next_uid() {
    static std::atomic<std::uint64_t> uid{1};
    return uid.fetch_add(1);
}

const doc::Layout* layout_named(const doc::Drawing& d, std::string_view name) {
    for (const auto& l : d.layouts)
        if (l.name == name) return &l;
    return nullptr;
}

}  // namespace

DocState DocState::make(std::shared_ptr<const doc::Drawing> drawing, std::string title,
                        std::optional<std::string> path) {
    DocState s;
    s.saved = drawing;
    s.drawing = std::move(drawing);
    s.title = std::move(title);
    s.path = std::move(path);
    s.uid = next_uid();
    return s;
}

View DocState::view() const {
    for (const auto& [sp, v] : views)
        if (sp == space) return v;
    return View{};
}

bool DocState::store_view(const View& v) {
    if (!v.valid()) return false;
    for (auto& [sp, stored] : views)
        if (sp == space) {
            stored = v;
            return true;
        }
    views.emplace_back(space, v);
    return true;
}

bool DocState::set_view(const View& v) {
    if (!v.valid()) return false;
    const View old = view();
    if (!store_view(v)) return false;
    if (old == v) return true;
    if (view_history.size() >= VIEW_HISTORY_CAP)
        view_history.erase(view_history.begin(), view_history.begin() + static_cast<std::ptrdiff_t>(view_history.size() - VIEW_HISTORY_CAP + 1));
    view_history.push_back(old);
    return true;
}

Snapshot DocState::swap_in(Snapshot step) {
    Snapshot inverse{step.label, std::move(selection), std::move(drawing)};
    drawing = std::move(step.drawing);
    selection.clear();
    if (space.layout && drawing && layout_named(*drawing, *space.layout) == nullptr) {
        // The layout on screen is gone: follow it when it was only renamed.
        const doc::Layout* before = inverse.drawing ? layout_named(*inverse.drawing, *space.layout) : nullptr;
        const doc::Layout* renamed = nullptr;
        if (before != nullptr)
            for (const auto& l : drawing->layouts)
                if (l.tab_order == before->tab_order && layout_named(*inverse.drawing, l.name) == nullptr) {
                    renamed = &l;
                    break;
                }
        if (renamed != nullptr) {
            const std::string old_name = *space.layout;
            for (auto& [sp, v] : views)
                if (sp.layout == old_name) sp.layout = renamed->name;
            space.layout = renamed->name;
        } else {
            space = doc::Space::model();
            active_vp.reset();
        }
    }
    ++revision;
    return inverse;
}

}  // namespace quorvane::engine
