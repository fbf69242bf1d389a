// Point modifiers at work: typed words become waiting modifiers, and each point
// that arrives runs through them, newest first, before the command sees it.
#include <fmt/format.h>

#include <cmath>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/snap/search.hpp"
#include "quorvane/engine/snap/tracking.hpp"
#include "quorvane/engine/ucs.hpp"

namespace quorvane::engine {
namespace {

using geom::Vec2;
using MK = ModifierKind;

constexpr std::uint32_t HATCH_BIT = 65536;

Vec2 turned(Vec2 p, double a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The letters a filter does not take, for its "(need ...)" prompt.
std::string needed(const Axes& a) {
    std::string out;
    if (!a.x) out += 'X';
    if (!a.y) out += 'Y';
    if (!a.z) out += 'Z';
    return out;
}

}  // namespace

snap::tracking::Tracker& Session::tracker() {
    if (tracker_ == nullptr) tracker_ = std::make_shared<snap::tracking::Tracker>();
    return *tracker_;
}

Done Session::push_modifier(PendingModifier m) {
    if (m.kind == MK::SnapOverride && !modifiers.empty() && modifiers.back().kind == MK::SnapOverride) {
        modifiers.back() = m;
        return {};
    }
    if (modifiers.size() >= MODIFIER_CAP) {
        echo("Too many point modifiers.");
        return {};
    }
    modifiers.push_back(m);
    return {};
}

std::optional<Done> Session::typed_modifier(std::string_view token, const Prompt& p) {
    if (token.starts_with('<') && !token.starts_with("<<") && token.size() > 1) {
        const DocState* d = active();
        const AngleSettings angles = ucs::angle_settings(d != nullptr ? d->drawing.get() : nullptr, space());
        const auto dir = angles.direction(token.substr(1));
        if (!dir || !std::isfinite(*dir)) return std::nullopt;
        PendingModifier m;
        m.kind = MK::AngleOverride;
        m.base = p.base.value_or(last_point);
        m.direction = {std::cos(*dir), std::sin(*dir)};
        echo(fmt::format("Angle Override: {}", token.substr(1)));
        return push_modifier(m);
    }
    if (auto m = pointmod::from_word(token)) return push_modifier(*m);
    return std::nullopt;
}

Vec2 Session::filtered(const PendingModifier& m, Vec2 f, Vec2 p) const {
    const DocState* d = active();
    const UcsFrame u = d != nullptr ? ucs::current(*d->drawing, d->edit_space()).frame : UcsFrame::world();
    const bool flat = std::fabs(u.x_axis.z) <= 1e-9 && std::fabs(u.y_axis.z) <= 1e-9 &&
                      u.x_axis.x * u.y_axis.y > u.x_axis.y * u.y_axis.x;
    auto combine = [&](Vec2 a, Vec2 b) { return Vec2{m.axes.x ? a.x : b.x, m.axes.y ? a.y : b.y}; };
    if (flat) {
        const Vec2 o{u.origin.x, u.origin.y}, ux{u.x_axis.x, u.x_axis.y}, uy{u.y_axis.x, u.y_axis.y};
        auto local = [&](Vec2 q) { return Vec2{(q - o).x * ux.x + (q - o).y * ux.y, (q - o).x * uy.x + (q - o).y * uy.y}; };
        const Vec2 c = combine(local(f), local(p));
        const Vec2 out = o + ux * c.x + uy * c.y;
        if (finite(out)) return out;
    }
    return combine(f, p);
}

Vec2 Session::tracked(Vec2 c, Vec2 p) const {
    const DocState* d = active();
    const UcsFrame u = d != nullptr ? ucs::current(*d->drawing, d->edit_space()).frame : UcsFrame::world();
    const double a = std::atan2(u.x_axis.y, u.x_axis.x);
    if (a == 0.0 || !std::isfinite(a)) {
        return std::fabs(p.x - c.x) >= std::fabs(p.y - c.y) ? Vec2{p.x, c.y} : Vec2{c.x, p.y};
    }
    Vec2 v = turned(p - c, -a);
    if (std::fabs(v.x) >= std::fabs(v.y)) v.y = 0;
    else v.x = 0;
    const Vec2 out = turned(v, a) + c;
    return finite(out) ? out : p;
}

Done Session::snap_override(const PendingModifier& m, Vec2 p) {
    const DocState* d = active();
    if (d == nullptr) return std::unexpected(EngineError::no_active_document());
    const auto prompt = current_prompt();
    const std::uint32_t modes = m.modes | (settings.osnaphatch ? HATCH_BIT : 0);
    const double r = std::max(settings.aperture, 1.0) * pixel_size();
    const auto hit = snap::osnap(*d->drawing, d->edit_space(), modes, prompt ? prompt->base : std::nullopt,
                                 prompt && prompt->keep_snap, p, r);
    if (!hit) {
        echo(fmt::format("No {} found for specified point.", pointmod::snap_name(m.modes)));
        return {};
    }
    // A deferred perpendicular or tangent reaches the command at the point it was found.
    if (!modifiers.empty()) return modifier_point(hit->point.x, hit->point.y);
    return input(Input::at(hit->point));
}

Done Session::modifier_point(double x, double y) {
    Vec2 p{x, y};
    if (!std::isfinite(x) || !std::isfinite(y)) {
        echo("Invalid point.");
        return {};
    }
    while (!modifiers.empty()) {
        PendingModifier m = modifiers.back();
        modifiers.pop_back();
        auto keep = [&](Vec2 first, bool set_last) {
            m.first = first;
            modifiers.push_back(m);
            if (set_last) last_point = first;
            return Done{};
        };
        switch (m.kind) {
            case MK::From:
                if (!m.first) return keep(p, true);
                break;
            case MK::MidBetween:
                if (!m.first) return keep(p, true);
                p = {(m.first->x + p.x) / 2.0, (m.first->y + p.y) / 2.0};
                break;
            case MK::Filter:
                if (!m.first) return keep(p, false);
                p = filtered(m, *m.first, p);
                break;
            case MK::AngleOverride: {
                const Vec2 v = p - m.base;
                const double along = v.x * m.direction.x + v.y * m.direction.y;
                p = m.base + m.direction * along;
                break;
            }
            case MK::SnapOverride:
                if (m.modes != 0) return snap_override(m, p);
                break;
            case MK::TempTrack:
                tracker().acquire_temporary(p);
                last_point = p;
                return {};
            case MK::Tracking:
                if (!m.first) return keep(p, true);
                return keep(tracked(*m.first, p), true);
        }
    }
    return feed(Input::at(p));
}

Done Session::input_with_modifiers(const Input& in) {
    const PendingModifier& top = modifiers.back();
    switch (in.kind) {
        case InputKind::Point: return modifier_point(in.point.x, in.point.y);
        case InputKind::Deferred:
            if (modifiers.size() == 1 && top.kind == MK::SnapOverride) {
                modifiers.clear();
                return feed(in);
            }
            return modifier_point(in.point.x, in.point.y);
        default: break;
    }
    if (top.kind == MK::AngleOverride) {
        modifiers.pop_back();
        return input(in);
    }
    if (in.kind == InputKind::Cancel) {
        modifiers.clear();
        return feed(in);
    }
    if (in.kind == InputKind::Enter) {
        if (top.kind == MK::Tracking && top.first) {
            const Vec2 p = *top.first;
            modifiers.pop_back();
            return modifier_point(p.x, p.y);
        }
        modifiers.clear();
        return {};
    }
    echo("Invalid point.");
    return {};
}

Prompt Session::adapt_to_modifiers(Prompt p) const {
    for (const auto& m : modifiers) {
        switch (m.kind) {
            case MK::From:
                p.text = m.first ? "<Offset>" : "Base point";
                p.base = m.first;
                break;
            case MK::MidBetween:
                p.text = m.first ? "Second point of mid" : "First point of mid";
                p.base = m.first;
                break;
            case MK::Filter:
                p.text = m.first ? fmt::format("(need {})", needed(m.axes)) : m.axes.name() + " of";
                break;
            case MK::SnapOverride:
                if (m.modes != 0) p.text = pointmod::snap_name(m.modes) + " of";
                break;
            case MK::TempTrack:
                p.text = "Specify temporary OTRACK point";
                p.base.reset();
                break;
            case MK::Tracking:
                p.text = m.first ? "Next point (Press ENTER to end tracking)" : "First tracking point";
                p.base = m.first;
                break;
            case MK::AngleOverride: break;
        }
    }
    return p;
}

}  // namespace quorvane::engine
