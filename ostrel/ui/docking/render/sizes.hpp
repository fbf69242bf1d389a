#pragma once
// The size arithmetic behind drawing a layout: how a split's rectangle is shared within
// its children's size limits, how an edge dock takes its width beside the main area, how
// far a divider may move, and how a divider movement is passed down into nested splits so
// that their stored sizes follow. Everything here computes; nothing changes the layout.
// Rectangles are (left, top, right, bottom) in points.

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel/ui/docking/layout.hpp"
#include "ostrel/ui/docking/render/rows.hpp"
#include "ostrel/ui/docking/render/style.hpp"
#include "ostrel/ui/docking/resize.hpp"
#include "ostrel/ui/layout/split_rect.hpp"

namespace ostrel::ui::docking {

// What the sizing asks of the application about its panels.
template <class P>
struct SizingContent {
    std::function<SizeLimits(const P&)> limits;
    std::function<Permissions(const P&)> permissions;
};

enum class Edge : std::uint8_t { Start, End };

inline constexpr float SIZE_CAP = 1'000'000.0F;

namespace detail {
inline float cap(float v) { return std::fmin(v, SIZE_CAP); }
inline float extent_of(const geometry::Edges& r, SplitAxis axis) {
    return axis == SplitAxis::Horizontal ? r[2] - r[0] : r[3] - r[1];
}
inline float iconic_extent(std::optional<float> w, const DockStyle& s) {
    return std::clamp(w.value_or(s.iconic_width_min), s.iconic_width_min, s.iconic_width_max);
}
}  // namespace detail

template <class P>
SizeLimits node_limits(const Node<P>& n, const DockStyle& style, const SizingContent<P>& content, std::size_t depth = 0) {
    using detail::cap;
    const float mp = style.min_group_height;
    const float header = style.tab_bar_height;
    if (const auto* t = n.tabs()) {
        if (t->panels.empty()) return {0.0F, header, SIZE_CAP, SIZE_CAP};
        SizeLimits out{mp, mp, 0.0F, 0.0F};
        for (const auto& p : t->panels) {
            const SizeLimits l = content.limits(p);
            out.min_width = std::fmax(out.min_width, l.min_width);
            out.min_height = std::fmax(out.min_height, l.min_height);
            out.max_width = std::fmax(out.max_width, l.max_width);
            out.max_height = std::fmax(out.max_height, l.max_height);
        }
        out.max_width = std::fmax(out.max_width, out.min_width);
        out.max_height = std::fmax(out.max_height, out.min_height);
        const bool bare = t->panels.size() == 1 && [&] {
            const Permissions p = content.permissions(t->panels.front());
            return !p.can_move && !p.can_close && !p.takes_tabs;
        }();
        if (!bare) {
            out.min_height += header;
            out.max_height += header;
        }
        return {cap(out.min_width), cap(out.min_height), cap(out.max_width), cap(out.max_height)};
    }
    if (const auto* s = n.stack()) {
        if (s->entries.empty()) return {0.0F, 0.0F, SIZE_CAP, SIZE_CAP};
        float min_w = mp;
        float min_h = 0.0F;
        float max_w = 0.0F;
        for (const auto& e : s->entries) {
            const SizeLimits l = content.limits(e.panel);
            min_w = std::fmax(min_w, l.min_width);
            max_w = std::fmax(max_w, l.max_width);
            min_h += header + (e.open ? std::fmax(l.min_height, mp) : 0.0F);
        }
        return {cap(min_w), cap(min_h), cap(std::fmax(max_w, min_w)), SIZE_CAP};
    }
    if (const auto* d = n.dock()) {
        float w = 0.0F;
        for (const auto& c : d->columns) w += c.iconic ? detail::iconic_extent(c.iconic_width, style) : c.width;
        return {std::clamp(w, mp, SIZE_CAP), mp, SIZE_CAP, SIZE_CAP};
    }
    const auto* s = n.split();
    if (s == nullptr || !s->first || !s->second || depth > MAX_WALK) return {0.0F, 0.0F, SIZE_CAP, SIZE_CAP};
    const SizeLimits a = node_limits(*s->first, style, content, depth + 1);
    const SizeLimits b = node_limits(*s->second, style, content, depth + 1);
    float gap = style.split_gap;
    SizeLimits out;
    if (s->axis == SplitAxis::Horizontal) {
        if ((s->first->dock() || s->second->dock()) && style.dock_gap) gap = *style.dock_gap;
        out = {a.min_width + b.min_width + gap, std::fmax(a.min_height, b.min_height), a.max_width + b.max_width + gap,
               std::fmin(a.max_height, b.max_height)};
    } else {
        out = {std::fmax(a.min_width, b.min_width), a.min_height + b.min_height + gap, std::fmin(a.max_width, b.max_width),
               a.max_height + b.max_height + gap};
    }
    out.max_width = std::fmax(out.max_width, out.min_width);
    out.max_height = std::fmax(out.max_height, out.min_height);
    return {cap(out.min_width), cap(out.min_height), cap(out.max_width), cap(out.max_height)};
}

struct DockRects {
    geometry::Edges dock{};
    geometry::Edges other{};
    float room = 0.0F;
};

template <class P>
DockRects dock_rects(Side side, const std::vector<Column<P>>& columns, const Node<P>& other, const geometry::Edges& r,
                     const DockStyle& style, const SizingContent<P>& content) {
    const float width = r[2] - r[0];
    const float gap = style.dock_gap.value_or(style.split_gap);
    float wanted = 0.0F;
    for (const auto& c : columns) wanted += c.iconic ? detail::iconic_extent(c.iconic_width, style) : c.width;
    const float room = std::fmin(width, std::fmax(0.0F, width - gap - node_limits(other, style, content).min_width));
    const float d = std::clamp(wanted, 0.0F, room);
    const Side left_side = style.mirrored ? Side::End : Side::Start;
    if (side == left_side)
        return {{r[0], r[1], r[0] + d, r[3]}, {std::fmin(r[0] + d + gap, r[2]), r[1], r[2], r[3]}, room};
    return {{r[2] - d, r[1], r[2], r[3]}, {r[0], r[1], std::fmax(r[2] - d - gap, r[0]), r[3]}, room};
}

// Appends the new size of the split at `path` for a first child of `extent` in `total`.
inline void push_size(const NodePath& path, SplitSize::Kind kind, std::vector<std::pair<NodePath, SplitSize>>& out,
                      float extent, float total) {
    if (auto size = resized(kind, extent, total)) out.emplace_back(path, *size);
}

template <class P>
class Sizer {
public:
    struct Children {
        const Node<P>* first;
        geometry::Edges first_rect;
        const Node<P>* second;
        geometry::Edges second_rect;
    };
    struct LineItem {
        Children children;
        std::size_t depth;
        std::uint8_t step;
    };
    using Chain = std::vector<std::pair<const Node<P>*, geometry::Edges>>;

    Sizer(const DockStyle& style, const SizingContent<P>& content) : style_(style), content_(content) {}

    std::optional<geometry::SplitLayout> split(SplitAxis axis, SplitSize size, const Node<P>& first, const Node<P>& second,
                                               const geometry::Edges& r) const {
        auto naive = geometry::split_rect(r, axis, size, style_.split_gap, 0.0F);
        if (!naive) return std::nullopt;
        const float a = naive->available;
        const bool h = axis == SplitAxis::Horizontal;
        const SizeLimits l1 = node_limits(first, style_, content_);
        const SizeLimits l2 = node_limits(second, style_, content_);
        const float min1 = h ? l1.min_width : l1.min_height;
        const float max1 = h ? l1.max_width : l1.max_height;
        const float min2 = h ? l2.min_width : l2.min_height;
        const float max2 = h ? l2.max_width : l2.max_height;
        const float s = min1 + min2 > a ? a / std::fmax(min1 + min2, 1.0F) : 1.0F;
        const float m = std::fmin(min1 * s, a);
        float lo = std::fmax(a - max2, m);
        float hi = std::fmin(std::fmin(std::fmax(a - min2 * s, m), a), max1);
        if (lo > hi) {
            lo = m;
            hi = std::fmin(std::fmax(a - min2 * s, m), a);
        }
        const float extent = std::fmax(lo, std::fmin(naive->first_extent, hi));
        return geometry::split_rect(r, axis, SplitSize::fixed_first(extent), style_.split_gap, 0.0F);
    }

    std::optional<Children> children(const Node<P>& n, const geometry::Edges& r) const {
        const auto* s = n.split();
        if (s == nullptr || !s->first || !s->second) return std::nullopt;
        if (s->axis == SplitAxis::Horizontal) {
            if (const auto* d = s->first->dock()) {
                const DockRects dr = dock_rects(d->side, d->columns, *s->second, r, style_, content_);
                return Children{s->first.get(), dr.dock, s->second.get(), dr.other};
            }
            if (const auto* d = s->second->dock()) {
                const DockRects dr = dock_rects(d->side, d->columns, *s->first, r, style_, content_);
                return Children{s->first.get(), dr.other, s->second.get(), dr.dock};
            }
        }
        auto laid = split(s->axis, s->size, *s->first, *s->second, r);
        if (!laid) return std::nullopt;
        return Children{s->first.get(), laid->first, s->second.get(), laid->second};
    }

    std::optional<Chain> chain(const Node<P>& root, const geometry::Edges& r, const NodePath& path) const {
        Chain out{{&root, r}};
        for (auto step : path) {
            auto c = children(*out.back().first, out.back().second);
            if (!c) return std::nullopt;
            out.emplace_back(step == 0 ? c->first : c->second, step == 0 ? c->first_rect : c->second_rect);
        }
        return out;
    }

    std::vector<LineItem> line(const Chain& ch, const NodePath& path, SplitAxis axis) const {
        std::vector<LineItem> out;
        if (path.empty()) return out;
        for (std::size_t d = path.size(); d-- > 0;) {
            if (d >= ch.size()) break;
            const Node<P>& n = *ch[d].first;
            const auto* s = n.split();
            if (s == nullptr || s->axis != axis || s->first->dock() || s->second->dock()) break;
            auto c = children(n, ch[d].second);
            if (!c) break;
            out.push_back({*c, d, path[d]});
        }
        return out;
    }

    std::pair<float, float> travel(const Node<P>& n, const geometry::Edges& r, SplitAxis axis, Edge edge,
                                   std::size_t depth = 0) const {
        auto c = depth > MAX_WALK ? std::nullopt : children(n, r);
        if (!c) {
            const SizeLimits l = node_limits(n, style_, content_);
            const float e = detail::extent_of(r, axis);
            const bool h = axis == SplitAxis::Horizontal;
            return {std::fmax(e - (h ? l.min_width : l.min_height), 0.0F), std::fmax((h ? l.max_width : l.max_height) - e, 0.0F)};
        }
        const auto* s = n.split();
        if (s->first->dock()) return travel(*c->second, c->second_rect, axis, edge, depth + 1);
        if (s->second->dock()) return travel(*c->first, c->first_rect, axis, edge, depth + 1);
        const auto a = travel(*c->first, c->first_rect, axis, edge, depth + 1);
        const auto b = travel(*c->second, c->second_rect, axis, edge, depth + 1);
        if (s->axis != axis) return {std::fmin(a.first, b.first), std::fmin(a.second, b.second)};
        return {a.first + b.first, edge == Edge::End ? b.second : a.second};
    }

    std::pair<float, float> range(const Node<P>& root, const geometry::Edges& r, const NodePath& path) const {
        auto ch = chain(root, r, path);
        if (!ch) return {0.0F, 0.0F};
        const Node<P>& n = *ch->back().first;
        const auto* s = n.split();
        if (s == nullptr) return {0.0F, 0.0F};
        auto c = children(n, ch->back().second);
        if (!c) return {0.0F, 0.0F};
        auto [s1, g1] = travel(*c->first, c->first_rect, s->axis, Edge::End);
        auto [s2, g2] = travel(*c->second, c->second_rect, s->axis, Edge::Start);
        for (const auto& item : line(*ch, path, s->axis)) {
            if (item.step == 1) {
                s1 += travel(*item.children.first, item.children.first_rect, s->axis, Edge::End).first;
            } else {
                s2 += travel(*item.children.second, item.children.second_rect, s->axis, Edge::Start).first;
            }
        }
        return {-std::fmin(s1, g2), std::fmin(g1, s2)};
    }

    void follow(const Node<P>& n, const geometry::Edges& r, SplitAxis axis, Edge edge, const NodePath& path,
                std::vector<std::pair<NodePath, SplitSize>>& out, float change, std::size_t depth = 0) const {
        auto c = depth > MAX_WALK ? std::nullopt : children(n, r);
        if (!c) return;
        const auto* s = n.split();
        auto child_path = [&](std::uint8_t step) {
            NodePath p = path;
            p.push_back(step);
            return p;
        };
        if (s->first->dock()) return follow(*c->second, c->second_rect, axis, edge, child_path(1), out, change, depth + 1);
        if (s->second->dock()) return follow(*c->first, c->first_rect, axis, edge, child_path(0), out, change, depth + 1);
        if (s->axis != axis) {
            follow(*c->first, c->first_rect, axis, edge, child_path(0), out, change, depth + 1);
            follow(*c->second, c->second_rect, axis, edge, child_path(1), out, change, depth + 1);
            return;
        }
        const bool end = edge == Edge::End;
        const Node<P>& moving = end ? *c->second : *c->first;
        const auto& moving_rect = end ? c->second_rect : c->first_rect;
        float a = change;
        if (change < 0.0F) a = std::fmax(change, -travel(moving, moving_rect, axis, edge, depth + 1).first);
        const float b = change - a;
        const float e1 = detail::extent_of(c->first_rect, axis);
        const float e2 = detail::extent_of(c->second_rect, axis);
        const float first_part = end ? b : a;
        const float second_part = end ? a : b;
        push_size(path, s->size.kind, out, e1 + first_part, e1 + first_part + e2 + second_part);
        const std::uint8_t moving_step = end ? 1 : 0;
        follow(moving, moving_rect, axis, edge, child_path(moving_step), out, a, depth + 1);
        if (b != 0.0F) {
            const Node<P>& other = end ? *c->first : *c->second;
            follow(other, end ? c->first_rect : c->second_rect, axis, edge, child_path(1 - moving_step), out, b, depth + 1);
        }
    }

    struct LeafBox {
        const Node<P>* node;
        geometry::Edges rect;
        SizeLimits limits;
    };

    void groups(const Node<P>& n, const geometry::Edges& r, std::vector<LeafBox>& out, std::size_t depth = 0) const {
        if (auto c = depth > MAX_WALK ? std::nullopt : children(n, r)) {
            groups(*c->first, c->first_rect, out, depth + 1);
            groups(*c->second, c->second_rect, out, depth + 1);
            return;
        }
        out.push_back({&n, r, node_limits(n, style_, content_)});
    }

    // Whether every divider of the axis that borders `inner` can still move a point both ways.
    bool frees(const Node<P>& root, const geometry::Edges& r, const geometry::Edges& inner, SplitAxis axis) const {
        const bool h = axis == SplitAxis::Horizontal;
        const float cx = (inner[0] + inner[2]) / 2.0F;
        const float cy = (inner[1] + inner[3]) / 2.0F;
        auto inside = [&](const geometry::Edges& e) { return e[0] <= cx && cx <= e[2] && e[1] <= cy && cy <= e[3]; };
        std::vector<std::tuple<const Node<P>*, geometry::Edges, NodePath>> todo{{&root, r, {}}};
        std::size_t popped = 0;
        while (!todo.empty() && popped++ < MAX_WALK) {
            auto [n, rect, path] = std::move(todo.back());
            todo.pop_back();
            auto c = children(*n, rect);
            if (!c) continue;
            if (n->split()->axis == axis) {
                const float first_end = h ? c->first_rect[2] : c->first_rect[3];
                const float second_start = h ? c->second_rect[0] : c->second_rect[1];
                const float inner_end = h ? inner[2] : inner[3];
                const float inner_start = h ? inner[0] : inner[1];
                const bool borders = (inside(c->first_rect) && std::fabs(first_end - inner_end) <= 0.5F) ||
                                     (inside(c->second_rect) && std::fabs(second_start - inner_start) <= 0.5F);
                if (borders) {
                    auto [lo, hi] = range(root, r, path);
                    if (!(lo <= -1.0F && hi >= 1.0F)) return false;
                }
            }
            NodePath p0 = path;
            p0.push_back(0);
            path.push_back(1);
            todo.emplace_back(c->second, c->second_rect, std::move(path));
            todo.emplace_back(c->first, c->first_rect, std::move(p0));
        }
        return true;
    }

private:
    const DockStyle& style_;
    const SizingContent<P>& content_;
};

// One row per open entry of a stack, sized by its height times the stack's scale.
template <class P>
std::vector<RowItem> stack_rows(const node::Stack<P>& stack, float scale, const DockStyle& style,
                                const SizingContent<P>& content) {
    std::vector<RowItem> out;
    for (const auto& e : stack.entries) {
        if (!e.open) continue;
        const SizeLimits l = content.limits(e.panel);
        const float min = std::fmax(style.min_group_height, l.min_height);
        out.push_back({std::fmax(e.height.value_or(style.min_group_height), 1.0F) * scale, min, std::fmax(l.max_height, min)});
    }
    return out;
}

// The rows of a column's groups in [from, to) that are not minimized, at the given heights.
template <class P>
std::vector<RowItem> column_group_rows(const Column<P>& column, std::size_t from, std::size_t to,
                                       const std::vector<float>& heights, const DockStyle& style,
                                       const SizingContent<P>& content) {
    std::vector<RowItem> out;
    for (std::size_t i = from; i < to && i < column.groups.size() && i < heights.size(); ++i) {
        const auto& g = column.groups[i];
        if (g.minimized) continue;
        float min = style.min_group_height;
        for (const auto& p : g.panels) min = std::fmax(min, content.limits(p).min_height);
        out.push_back({heights[i], min + style.tab_bar_height, std::numeric_limits<float>::infinity()});
    }
    return out;
}

// (min, max) width of each column of a dock.
template <class P>
std::vector<std::pair<float, float>> column_width_limits(const node::Dock<P>& dock, const DockStyle& style,
                                                         const SizingContent<P>& content) {
    std::vector<std::pair<float, float>> out;
    for (const auto& c : dock.columns) {
        if (c.iconic) {
            out.emplace_back(style.iconic_width_min, style.iconic_width_max);
            continue;
        }
        float min = style.min_group_height;
        float max = std::numeric_limits<float>::infinity();
        for (const auto& g : c.groups)
            for (const auto& p : g.panels) {
                const SizeLimits l = content.limits(p);
                min = std::fmax(min, l.min_width);
                max = std::fmin(max, l.max_width);
            }
        out.emplace_back(min, std::fmax(max, min));
    }
    return out;
}

}  // namespace ostrel::ui::docking
