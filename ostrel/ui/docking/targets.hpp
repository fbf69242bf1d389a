#pragma once
// What releasing a dragged panel at a point would do: the groups drawn this frame are
// drop targets, and a pointer over one resolves to an insertion into its tab strip, a
// split on one of its sides or a drop into its middle. Also the zone tests, the preview
// rectangles and shapes of a zone, and the choice among edge-dock drop places. Pure
// geometry on (left, top, right, bottom) rectangles; odd input answers "nothing".

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel/ui/docking/model.hpp"
#include "ostrel/ui/layout/split_rect.hpp"

namespace ostrel::ui::docking::targets {

using geometry::Edges;
using Pt = std::array<float, 2>;

// Which side zones a target may offer: left, right, top, bottom.
using Sides = std::array<bool, 4>;

inline constexpr std::size_t MAX_TARGETS = 4096;

struct ZoneSettings {
    bool proportional = true;
    float size = 1.0F / 3.0F;  // share of the body, or depth in points
    float line = 4.0F;
};

template <class P>
struct DropTarget {
    std::vector<std::pair<P, Edges>> tabs;
    Edges rect{};
    std::optional<Edges> strip;
    bool splittable = true;
    bool joinable = true;
    bool mirrored = false;
    P panel;
};

template <class P>
struct Proposal {
    enum Kind : std::uint8_t { OnGroup, Insert };
    Kind kind = OnGroup;
    Edges line{};
    Placement<P> placement = placement::Tab<P>{};
    Edges rect{};
    bool unchanged = false;
    P anchor;
};

bool usable(const Edges& r);
bool contains(const Edges& r, Pt p);
Edges empty_rect();

std::optional<Zone> drop_zone(const Edges& r, float band, float depth, Pt p);
std::optional<Zone> body_zone_on(const Edges& r, bool joinable, const Sides& sides, float band, float fraction, Pt p);
std::optional<Edges> zone_rect(const Edges& r, Zone z);
std::optional<Edges> edge_line(const Edges& r, Zone z, float thickness);
std::optional<std::array<Pt, 4>> zone_shape(const Edges& r, Zone z, float band, float inset);

// The insertion line of a strip for a `before` position at `x`.
Edges insertion_line(const Edges& strip, float x);

template <class P>
struct Insertion {
    std::optional<P> before;
    Edges line;
};

template <class P>
Insertion<P> tab_insertion_marker(const DropTarget<P>& t, const Edges& strip, Pt p) {
    for (const auto& [panel, r] : t.tabs) {
        if (!usable(r)) continue;
        const float mid = (r[0] + r[2]) / 2.0F;
        if (t.mirrored ? mid < p[0] : mid > p[0]) return {panel, insertion_line(strip, t.mirrored ? r[2] : r[0])};
    }
    bool any = false;
    float x = t.mirrored ? strip[2] : strip[0];
    for (const auto& tab : t.tabs) {
        const Edges& r = tab.second;
        if (!usable(r)) continue;
        x = any ? (t.mirrored ? std::fmin(x, r[0]) : std::fmax(x, r[2])) : (t.mirrored ? r[0] : r[2]);
        any = true;
    }
    x = std::clamp(x, strip[0], std::fmax(strip[0], strip[2]));
    return {std::nullopt, insertion_line(strip, x)};
}

template <class P>
bool reinsert_unchanged(const DropTarget<P>& t, const P& dragged, const std::optional<P>& before) {
    std::vector<P> order;
    for (const auto& tab : t.tabs) order.push_back(tab.first);
    const bool holds = std::find(order.begin(), order.end(), dragged) != order.end();
    if (before && *before == dragged) return holds;
    if (!holds) return false;
    std::vector<P> moved;
    for (const auto& q : order)
        if (!(q == dragged)) moved.push_back(q);
    auto at = before ? std::find(moved.begin(), moved.end(), *before) : moved.end();
    moved.insert(at, dragged);
    return moved == order;
}

template <class P>
std::optional<Proposal<P>> resolve_drop_on(const P& dragged, const std::vector<DropTarget<P>>& all, const ZoneSettings& zs,
                                           const Sides& sides, Pt p) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || all.empty() || all.size() > MAX_TARGETS) return std::nullopt;
    const DropTarget<P>* t = nullptr;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (usable(it->rect) && contains(it->rect, p)) {
            t = &*it;
            break;
        }
    }
    if (t == nullptr || t->tabs.size() > MAX_TARGETS) return std::nullopt;
    P anchor = t->panel;
    if (anchor == dragged) {
        anchor = dragged;
        for (const auto& tab : t->tabs)
            if (!(tab.first == dragged)) {
                anchor = tab.first;
                break;
            }
    }
    const bool holds = std::any_of(t->tabs.begin(), t->tabs.end(), [&](const auto& tab) { return tab.first == dragged; });
    float band = 0.0F;
    if (t->strip) {
        const Edges& s0 = *t->strip;
        const Edges s{std::fmax(s0[0], t->rect[0]), std::fmax(s0[1], t->rect[1]), std::fmin(s0[2], t->rect[2]),
                      std::fmin(s0[3], t->rect[3])};
        if (usable(s) && contains(s, p)) {
            if (!t->joinable) return std::nullopt;
            Insertion<P> ins = tab_insertion_marker(*t, s, p);
            Proposal<P> out{Proposal<P>::Insert, ins.line, placement::Tab<P>{ins.before}, t->rect,
                            reinsert_unchanged(*t, dragged, ins.before), anchor};
            return out;
        }
        if (usable(s)) band = s[3] - t->rect[1];
    }
    if (t->splittable) {
        auto z = zs.proportional ? body_zone_on(t->rect, t->joinable, sides, band, zs.size, p)
                                 : drop_zone(t->rect, band, zs.size, p);
        if (!z) return std::nullopt;
        if (*z != Zone::Center) {
            if (anchor == dragged) return std::nullopt;
            auto r = zs.proportional ? edge_line(t->rect, *z, zs.line) : zone_rect(t->rect, *z);
            if (!r) return std::nullopt;
            return Proposal<P>{Proposal<P>::OnGroup, {}, placement::Split{*z}, *r, false, anchor};
        }
    }
    if (!t->joinable) return std::nullopt;
    if (holds) return Proposal<P>{Proposal<P>::OnGroup, {}, placement::Tab<P>{dragged}, t->rect, true, anchor};
    if (anchor == dragged) return std::nullopt;
    return Proposal<P>{Proposal<P>::OnGroup, {}, placement::Split{Zone::Center}, t->rect, false, anchor};
}

// One drop place of an edge dock; a smaller kind wins when several hold the pointer.
template <class P>
struct DockDrop {
    Edges area{};
    Edges marker{};
    std::uint8_t kind = 0;
    std::optional<P> panel;  // kinds 0 to 2
    Side side = Side::Start; // kind 3
    std::uint8_t payload = 0;
    bool flag = false;
};

template <class P>
std::optional<DockDrop<P>> resolve_dock(const std::vector<DockDrop<P>>& places, Pt p) {
    const DockDrop<P>* best = nullptr;
    for (const auto& d : places) {
        if (!usable(d.area) || !contains(d.area, p)) continue;
        if (best == nullptr || d.kind < best->kind) best = &d;
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

}  // namespace ostrel::ui::docking::targets
