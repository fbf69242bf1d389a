#include "quorvane/engine/ucs.hpp"

#include <algorithm>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::engine::ucs {
namespace {

using ostrel::base::equals_ascii_nocase;
using ostrel::base::trim_unicode;

const geom::Vec3* header_point(const doc::Drawing& d, std::string_view name) {
    const doc::HVal* v = d.header.get(name);
    return v == nullptr ? nullptr : v->get_point();
}

template <class Layouts>
auto* layout_of(Layouts& layouts, const doc::Space& space) {
    using Ptr = decltype(&layouts.front());
    if (space.is_model()) return Ptr{nullptr};
    for (auto& l : layouts)
        if (equals_ascii_nocase(l.name, *space.layout)) return &l;
    return Ptr{nullptr};
}

std::optional<UcsFrame> frame_of_record(const doc::Ucs& u) { return UcsFrame::make(u.origin, u.x_axis, u.y_axis); }

const std::vector<doc::Ucs>* previous_list(const doc::Drawing& d, const doc::Space& space) {
    if (space.is_model()) return &d.ucs_history;
    const doc::Layout* l = layout_of(d.layouts, space);
    return l == nullptr ? nullptr : &l->ucs_list;
}

std::vector<doc::Ucs>* previous_list(doc::Drawing& d, const doc::Space& space) {
    if (space.is_model()) return &d.ucs_history;
    doc::Layout* l = layout_of(d.layouts, space);
    return l == nullptr ? nullptr : &l->ucs_list;
}

}  // namespace

std::optional<UcsFrame> frame_of(const doc::Drawing& d, const doc::Space& space) {
    if (!space.is_model()) {
        const doc::Layout* l = layout_of(d.layouts, space);
        if (l == nullptr || !l->current_ucs) return std::nullopt;
        return frame_of_record(*l->current_ucs);
    }
    const geom::Vec3* org = header_point(d, "UCSORG");
    if (org == nullptr) return std::nullopt;
    const geom::Vec3* x = header_point(d, "UCSXDIR");
    const geom::Vec3* y = header_point(d, "UCSYDIR");
    if (x != nullptr && y != nullptr) return UcsFrame::make(*org, *x, *y);
    if (x != nullptr || y != nullptr) return std::nullopt;
    return UcsFrame::from_points(UcsFrame::world(), *org, std::nullopt, std::nullopt);
}

Named current(const doc::Drawing& d, const doc::Space& space) {
    const auto frame = frame_of(d, space);
    if (!frame) return Named{};
    std::string name;
    if (space.is_model()) {
        name = std::string(trim_unicode(d.header.str("UCSNAME", "")));
    } else {
        const doc::Layout* l = layout_of(d.layouts, space);
        if (l != nullptr && l->current_ucs) name = std::string(trim_unicode(l->current_ucs->name));
    }
    return Named{*frame, std::move(name)};
}

std::optional<Named> named(const doc::Drawing& d, std::string_view name) {
    const std::string_view wanted = trim_unicode(name);
    const auto it = std::ranges::find_if(d.ucs, [&](const doc::Ucs& u) { return equals_ascii_nocase(u.name, wanted); });
    if (it == d.ucs.end()) return std::nullopt;
    const auto frame = frame_of_record(*it);
    if (!frame) return std::nullopt;
    return Named{*frame, it->name};
}

void set_current(doc::Drawing& d, const doc::Space& space, const UcsFrame& frame, std::string_view name) {
    if (space.is_model()) {
        d.header.set("UCSORG", doc::HVal::point(frame.origin));
        d.header.set("UCSXDIR", doc::HVal::point(frame.x_axis));
        d.header.set("UCSYDIR", doc::HVal::point(frame.y_axis));
        d.header.set_str("UCSNAME", name);
        return;
    }
    doc::Layout* l = layout_of(d.layouts, space);
    if (l == nullptr) return;
    if (frame.is_world() && name.empty()) {
        l->current_ucs.reset();
    } else {
        l->current_ucs = frame.record(std::string(name));
    }
}

bool is_current(const doc::Drawing& d, const doc::Space& space, const UcsFrame& frame, std::string_view name) {
    const Named now = current(d, space);
    return now.frame == frame && equals_ascii_nocase(now.name, name);
}

void change(doc::Drawing& d, const doc::Space& space, const UcsFrame& frame, std::string_view name) {
    const Named old = current(d, space);
    set_current(d, space, frame, name);
    std::vector<doc::Ucs>* list = previous_list(d, space);
    if (list == nullptr) return;
    list->push_back(old.frame.record(old.name));
    if (list->size() > PREVIOUS_MAX) list->erase(list->begin(), list->end() - PREVIOUS_MAX);
}

bool has_previous(const doc::Drawing& d, const doc::Space& space) {
    const std::vector<doc::Ucs>* list = previous_list(d, space);
    return list != nullptr && !list->empty();
}

bool restore_previous(doc::Drawing& d, const doc::Space& space) {
    std::vector<doc::Ucs>* list = previous_list(d, space);
    if (list == nullptr) return false;
    while (!list->empty()) {
        const doc::Ucs entry = std::move(list->back());
        list->pop_back();
        if (const auto frame = frame_of_record(entry)) {
            set_current(d, space, *frame, entry.name);
            return true;
        }
    }
    return false;
}

UcsFrame input_frame(const UcsFrame& ucs) { return ucs.is_plan() ? ucs : UcsFrame::world(); }

std::int64_t icon_bits(const doc::Drawing* d) {
    if (d == nullptr) return 3;
    const doc::HVal* v = d->header.get("UCSICON");
    const auto bits = v == nullptr ? std::nullopt : v->as_i64();
    return std::clamp<std::int64_t>(bits.value_or(3), 0, 3);
}

AngleSettings angle_settings(const doc::Drawing* d, const doc::Space& space) {
    if (d == nullptr) return AngleSettings{};
    AngleSettings s = AngleSettings::from_header(d->header);
    s.rotation = frame_of(*d, space).value_or(UcsFrame::world()).rotation();
    return s;
}

}  // namespace quorvane::engine::ucs
