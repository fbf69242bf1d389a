#pragma once
// The application's side of every drawing call of the dock: a panel's body, its names,
// permissions and size limits, and the hooks through which the application may draw
// parts of the dock itself. Drawing happens in the toolkit's current window at the
// rectangle given; only the operations marked "own" have no default.

#include <optional>
#include <string>
#include <vector>

#include "ostrel/ui/docking/model.hpp"
#include "ostrel/ui/docking/render/style.hpp"
#include "ostrel/ui/docking/resize.hpp"
#include "ostrel/ui/layout/split_rect.hpp"

namespace ostrel::ui::docking {

using geometry::Edges;

template <class P>
class DockContent {
public:
    virtual ~DockContent() = default;

    // own: draws the panel's body into the current child area over `rect`.
    virtual void body(const P& panel, const Edges& rect) = 0;
    // own: the panel's name for tabs, menus and accessibility.
    virtual std::string logical_label(const P& panel) = 0;
    // own
    virtual Permissions permissions(const P& panel) = 0;
    // own
    virtual SizeLimits limits(const P& panel) = 0;

    virtual void column_rect(const Column<P>&, const Edges&, bool) {}
    virtual bool window_kind(const Column<P>&) { return false; }
    virtual void iconic_column(const Column<P>&, const Edges&, bool) {}
    virtual bool custom_group(const std::vector<P>&, const P&, const Edges&, bool) { return false; }
    virtual bool group_collapsed(const std::vector<P>&) { return false; }
    virtual void split_separator(const Edges&) {}
    virtual bool fixed_width(const P&) { return false; }
    virtual bool fixed_window_splits(const P&) { return false; }
    virtual std::optional<std::array<float, 3>> dock_heights(const P&) { return std::nullopt; }
    virtual std::optional<Size2> floating_size(const P&, float, float) { return std::nullopt; }
    virtual bool allow_native(const P&) { return true; }
    virtual std::string label(const P&, const std::string& logical) { return logical; }
    virtual std::string action_label(const std::string& text) { return text; }
    virtual void panel_menu(const P&) {}
    virtual float group_header_width(const std::vector<P>&, const P&, bool) { return 0.0F; }
    virtual void group_header(const std::vector<P>&, const P&, bool, const Edges&) {}
    virtual float group_extra_tabs_width(const std::vector<P>&, const P&, bool) { return 0.0F; }
    virtual void group_extra_tabs(const std::vector<P>&, const P&, bool, const Edges&) {}
};

}  // namespace ostrel::ui::docking
