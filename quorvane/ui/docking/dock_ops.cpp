#include "quorvane/ui/docking/dock_ops.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ostrel/ui/docking/dock_command.hpp"
#include "ostrel/ui/docking/workspace_json.hpp"

namespace quorvane::ui::docking {
namespace {

using nlohmann::json;
using PermissionFn = Workspace::PermissionFn;

constexpr std::size_t MAX_VISITS = 16'384;

std::string text(od::LayoutError e) { return std::string(e.message()); }

PermissionFn perms() { return [](const Panel& p) { return permissions(p); }; }

bool contains(const std::vector<Panel>& ps, Panel p) { return std::find(ps.begin(), ps.end(), p) != ps.end(); }

// Every panel under a node, without recursion.
std::vector<Panel> panels_under(const Node& root) {
    std::vector<Panel> out;
    std::vector<const Node*> todo{&root};
    while (!todo.empty() && out.size() < od::MAX_PANELS) {
        const Node* n = todo.back();
        todo.pop_back();
        if (const auto* s = n->split()) {
            if (s->second) todo.push_back(s->second.get());
            if (s->first) todo.push_back(s->first.get());
        } else if (const auto* t = n->tabs()) {
            out.insert(out.end(), t->panels.begin(), t->panels.end());
        } else if (const auto* st = n->stack()) {
            for (const auto& e : st->entries) out.push_back(e.panel);
        } else if (const auto* d = n->dock()) {
            for (const auto& c : d->columns)
                for (const auto& g : c.groups) out.insert(out.end(), g.panels.begin(), g.panels.end());
        }
    }
    return out;
}

std::optional<std::string> canvas_in_main_tree(const Node& root) {
    std::vector<const Node*> todo{&root};
    std::size_t visits = 0;
    while (!todo.empty() && ++visits <= MAX_VISITS) {
        const Node* n = todo.back();
        todo.pop_back();
        if (const auto* s = n->split()) {
            // The second child is looked at before the first.
            if (s->first) todo.push_back(s->first.get());
            if (s->second) todo.push_back(s->second.get());
        } else if (const auto* t = n->tabs()) {
            if (contains(t->panels, Panel::Canvas) && t->panels.size() > 1)
                return "The document view cannot share a tab group";
        } else if (n->stack() || n->dock()) {
            if (contains(panels_under(*n), Panel::Canvas))
                return n->stack() ? "The document view cannot be collapsed" : "The document view cannot be in a dock";
        }
    }
    return std::nullopt;
}

bool restores_over_canvas(const od::Location<Panel>& loc) {
    if (loc.anchor != Panel::Canvas) return false;
    if (std::holds_alternative<od::placement::Tab<Panel>>(loc.placement)) return true;
    const auto* s = std::get_if<od::placement::Split>(&loc.placement);
    return s != nullptr && s->zone == od::Zone::Center;
}

struct Home {
    std::vector<Anchor> candidates;
    od::Side side;
    float width;
};

Home home_of(Panel p) {
    using enum Panel;
    switch (p) {
    case Canvas: return {{}, od::Side::End, 300};
    case ToolSets: return {{}, od::Side::Start, 220};
    case QuickCalc: return {{{ExternalReferences, true}, {Properties, true}, {Layers, true}}, od::Side::End, 300};
    case Layers: return {{{Properties, false}, {ExternalReferences, false}}, od::Side::End, 300};
    case Properties: return {{{Layers, true}, {ExternalReferences, false}}, od::Side::End, 300};
    case ExternalReferences: return {{{Properties, true}, {Layers, true}}, od::Side::End, 300};
    case BlockLibrary:
    case Boq: return {{}, od::Side::Start, 220};
    case Blocks:
        return {{{QuickCalc, true}, {ExternalReferences, true}, {Properties, true}, {Layers, true}}, od::Side::End, 300};
    }
    return {{}, od::Side::End, 300};
}

bool in_hidden(const Workspace& w, Panel p) {
    return std::any_of(w.hidden.begin(), w.hidden.end(), [&](const auto& h) { return h.first == p; });
}

od::action::OpenAt<Panel> open_as_tab(Panel p, Panel anchor) {
    return {p, anchor, od::placement::Tab<Panel>{}};
}

std::vector<Action> reveal_actions(const Workspace& w, Panel p) {
    std::vector<Action> out;
    const auto& l = w.layout;
    if (p == Panel::Boq && docked(l, Panel::BlockLibrary)) {
        out.emplace_back(open_as_tab(p, Panel::BlockLibrary));
    } else if ((p == Panel::Boq || p == Panel::BlockLibrary) && docked(l, Panel::ToolSets)) {
        out.emplace_back(open_as_tab(p, Panel::ToolSets));
    } else if (auto a = home_anchor(l, p)) {
        out.emplace_back(od::action::OpenAt<Panel>{p, a->panel, od::placement::Group{a->below, std::nullopt}});
    } else {
        const Home h = home_of(p);
        out.emplace_back(od::action::Open<Panel>{p, std::nullopt});
        out.emplace_back(od::action::MovePanel<Panel>{p, od::target::NewDock{h.side}});
        out.emplace_back(od::action::ResizeColumn<Panel>{p, h.width});
    }
    out.emplace_back(od::action::Activate<Panel>{p});
    return out;
}

// Checks, applies and checks again on a copy that replaces `w` only on success.
Done apply_checked(Workspace& w, const std::vector<Action>& actions) {
    Workspace copy = w;
    if (auto ok = copy.validate(); !ok) return std::unexpected(text(ok.error()));
    if (auto r = copy.apply_all(actions, perms()); !r) return std::unexpected(text(r.error()));
    if (auto ok = validate(copy); !ok) return ok;
    w = std::move(copy);
    return {};
}

bool places_palettes(const Layout& l) { return l.contains(Panel::Layers) || l.contains(Panel::Properties); }

std::optional<Panel> focus_panel(const json& args) {
    if (!args.is_object()) return std::nullopt;
    auto op = args.find("operation");
    if (op == args.end() || !op->is_string() || (*op != "activate" && *op != "open")) return std::nullopt;
    auto p = args.find("panel");
    if (p == args.end()) return std::nullopt;
    auto read = od::read_panel<Panel>(*p);
    if (read) return *read;
    return std::nullopt;
}

std::optional<Panel> opened_panel(const od::UiDock<Panel>& dock) {
    const auto* o = std::get_if<od::DockOperation<Panel>>(&dock);
    if (o == nullptr) return std::nullopt;
    if (const auto* x = std::get_if<od::op::Open<Panel>>(o)) return x->panel;
    if (const auto* x = std::get_if<od::op::Activate<Panel>>(o)) return x->panel;
    return std::nullopt;
}

// In a dock operation a panel may be given by its index; the reader takes names.
std::expected<json, std::string> panels_by_name(const json& args) {
    if (!args.is_object() || !args.contains("operation")) return args;
    json out = args;
    for (const char* key : {"panel", "target"}) {
        auto it = out.find(key);
        if (it == out.end() || !it->is_number()) continue;
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::uint64_t>() < PANEL_COUNT) {
            *it = std::string(PANEL_NAMES[it->get<std::size_t>()]);
        } else {
            return std::unexpected(fmt::format("invalid value: {} `{}`, expected variant index 0 <= i < {}",
                                               it->is_number_float() ? "floating point" : "integer", it->dump(), PANEL_COUNT));
        }
    }
    return out;
}

}  // namespace

Done validate(const Workspace& w) {
    if (auto ok = w.validate(); !ok) return std::unexpected(text(ok.error()));
    if (!w.layout.contains(Panel::Canvas)) return std::unexpected(std::string("The panel layout must contain its document view"));
    for (const auto& f : w.layout.floating)
        if (contains(panels_under(f.root), Panel::Canvas))
            return std::unexpected(std::string("The document view cannot float"));
    if (w.layout.root)
        if (auto bad = canvas_in_main_tree(*w.layout.root)) return std::unexpected(*bad);
    for (const auto& [p, loc] : w.hidden)
        if (restores_over_canvas(loc))
            return std::unexpected(std::string("A hidden panel cannot restore over the document view"));
    return {};
}

std::vector<std::vector<std::vector<Panel>>> dock_groups(const Layout& l, od::Side side) {
    std::vector<std::vector<std::vector<Panel>>> out;
    if (!l.root) return out;
    std::vector<const Node*> todo{&*l.root};
    std::size_t visits = 0;
    while (!todo.empty() && ++visits <= MAX_VISITS) {
        const Node* n = todo.back();
        todo.pop_back();
        if (const auto* s = n->split()) {
            if (s->first) todo.push_back(s->first.get());
            if (s->second) todo.push_back(s->second.get());
        } else if (const auto* d = n->dock(); d != nullptr && d->side == side) {
            for (const auto& c : d->columns) {
                auto& column = out.emplace_back();
                for (const auto& g : c.groups) column.push_back(g.panels);
            }
            return out;
        }
    }
    return out;
}

bool docked(const Layout& l, Panel p) {
    for (auto side : {od::Side::Start, od::Side::End})
        for (const auto& column : dock_groups(l, side))
            for (const auto& group : column)
                if (contains(group, p)) return true;
    return false;
}

std::optional<Anchor> home_anchor(const Layout& l, Panel p) {
    const Home h = home_of(p);
    for (const auto& a : h.candidates)
        if (docked(l, a.panel)) return a;
    const auto columns = dock_groups(l, h.side);
    if (columns.empty() || columns.front().empty()) return std::nullopt;
    const auto& groups = columns.front();
    if (p == Panel::ToolSets) {
        if (groups.front().empty()) return std::nullopt;
        return Anchor{groups.front().front(), false};
    }
    if (groups.back().empty()) return std::nullopt;
    return Anchor{groups.back().front(), true};
}

Done set_visible(Workspace& w, Panel p, bool visible) {
    if (w.layout.contains(p) == visible) return {};
    if (!visible) {
        if (auto r = w.set_visible(p, false, std::nullopt, w.locked_view(perms())); !r) return std::unexpected(text(r.error()));
        return {};
    }
    const auto entry = std::find_if(w.hidden.begin(), w.hidden.end(), [&](const auto& h) { return h.first == p; });
    if (entry != w.hidden.end() && (!entry->second.anchor || w.layout.contains(*entry->second.anchor))) {
        Workspace copy = w;
        if (copy.layout.restore(p, entry->second)) {
            std::erase_if(copy.hidden, [&](const auto& h) { return h.first == p; });
            if (auto ok = validate(copy); !ok) return ok;
            w = std::move(copy);
            return {};
        }
    }
    return reveal_panel(w, p);
}

Done reveal_panel(Workspace& w, Panel p) {
    if (w.layout.contains(p) || in_hidden(w, p)) {
        Workspace copy = w;
        const auto anchor = home_anchor(copy.layout, p);
        const std::optional<Panel> at = anchor ? std::optional(anchor->panel) : std::nullopt;
        if (auto r = copy.set_visible(p, true, at, perms()); !r) return std::unexpected(text(r.error()));
        if (auto ok = validate(copy); !ok) return ok;
        w = std::move(copy);
        return {};
    }
    return apply_checked(w, reveal_actions(w, p));
}

Done sync(Workspace& w, bool show_toolsets, bool show_palettes) {
    if (auto r = set_visible(w, Panel::ToolSets, show_toolsets); !r) return r;
    if (show_palettes) {
        if (places_palettes(w.layout)) return {};
        if (auto r = set_visible(w, Panel::Properties, true); !r) return r;
        return set_visible(w, Panel::Layers, true);
    }
    if (auto r = set_visible(w, Panel::Layers, false); !r) return r;
    return set_visible(w, Panel::Properties, false);
}

Done dock_beside(Workspace& w, Panel p, bool left) {
    Workspace copy = w;
    if (!copy.layout.contains(p))
        if (auto r = reveal_panel(copy, p); !r) return r;
    const Panel anchor = left ? Panel::ToolSets : Panel::Layers;
    std::vector<Action> actions;
    if (docked(copy.layout, anchor))
        actions.emplace_back(od::action::MovePanel<Panel>{p, od::target::At<Panel>{anchor, od::placement::Split{od::Zone::Center}}});
    else
        actions.emplace_back(od::action::MovePanel<Panel>{p, od::target::NewDock{left ? od::Side::Start : od::Side::End}});
    actions.emplace_back(od::action::Activate<Panel>{p});
    if (auto r = apply_checked(copy, actions); !r) return r;
    w = std::move(copy);
    return {};
}

std::expected<json, std::string> command(DockState s, bool reset, const json& args) {
    Workspace result = s.workspace;
    if (reset) {
        result = default_workspace();
    } else {
        if (auto r = sync(result, s.show_toolsets, s.show_palettes); !r) return std::unexpected(r.error());
        if (auto r = validate(result); !r) return std::unexpected(r.error());
        auto named = panels_by_name(args);
        if (!named) return std::unexpected(named.error());
        auto request = od::read_ui_dock<Panel>(*named);
        if (!request) return std::unexpected(request.error().message());
        Workspace second = result;
        const auto opened = opened_panel(*request);
        if (opened && !second.layout.contains(*opened)) {
            if (auto r = reveal_panel(second, *opened); !r) return std::unexpected(r.error());
        } else {
            auto actions = od::DockCommand<Panel>{*request}.to_actions_with(second, perms());
            if (!actions) return std::unexpected(text(actions.error()));
            if (auto r = apply_checked(second, *actions); !r) return std::unexpected(r.error());
        }
        result = std::move(second);
        if (auto f = focus_panel(*named)) s.focus = f;
    }
    s.show_toolsets = result.layout.contains(Panel::ToolSets);
    s.show_palettes = places_palettes(result.layout);
    s.workspace = std::move(result);
    return json{{"docking", write(s.workspace)}};
}

json write(const Workspace& w) { return od::write_workspace(w); }

std::expected<Workspace, std::string> read(const json& v) {
    ostrel::ui::json::Ctx ctx;
    auto w = od::read_workspace<Panel>(v, ctx);
    if (!w) return std::unexpected(w.error().message());
    return std::move(*w);
}

}  // namespace quorvane::ui::docking
