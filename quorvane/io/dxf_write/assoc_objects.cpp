#include "quorvane/io/dxf_write/assoc_objects.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_write/objects.hpp"

namespace quorvane::io::dxf_write::sections::assoc_objects {

std::int64_t state_color_index(const color::Color& c) {
    struct Visit {
        std::int64_t operator()(const color::Color::ByLayer&) const { return 255; }
        std::int64_t operator()(const color::Color::ByBlock&) const { return 1; }
        std::int64_t operator()(const color::Color::Index& i) const { return i.n == 0 ? 1 : i.n; }
        std::int64_t operator()(const color::Color::True& t) const { return color::nearest_aci(t.rgb); }
    };
    return std::visit(Visit{}, c.value());
}

std::int64_t state_transparency(std::uint8_t percent) {
    if (percent == 0) return 0;
    const std::int64_t t = std::min<std::int64_t>(percent, 90);
    return 0x02000000 + (100 - t) * 255 / 100;
}

namespace {

std::int64_t layer_flags(const doc::Layer& l) {
    std::int64_t f = 0;
    if (!l.on) f |= 1;
    if (l.frozen) f |= 2;
    if (l.locked) f |= 4;
    if (l.plot) f |= 8;
    if (l.vp_freeze_new) f |= 16;
    return f;
}

const std::string* lookup(const NameHandles& map, const std::string& key, const char* fallback) {
    if (const auto it = map.find(key); it != map.end()) return &it->second;
    if (const auto it = map.find(fallback); it != map.end()) return &it->second;
    return nullptr;
}

void saved_layer(TagWriter& w, const doc::Layer& l, const ctx::WriteContext& c, bool named_styles) {
    const auto layer = w.layers.find(ostrel::base::to_ascii_upper(l.name));
    // A layer the file does not hold cannot be pointed at.
    if (layer == w.layers.end()) return;
    const std::int64_t index = state_color_index(l.color);
    w.s(330, layer->second);
    w.i(90, layer_flags(l));
    w.i(62, index);
    w.i(370, l.lineweight.group_value());
    if (l.name.find('|') != std::string::npos) w.i(93, 0);
    if (const std::string* lt = lookup(c.linetypes, ostrel::base::to_ascii_upper(l.linetype), "CONTINUOUS")) w.s(331, *lt);
    if (named_styles) {
        const std::string key = ostrel::base::to_ascii_upper(ostrel::base::trim_unicode(l.plot_style));
        if (const std::string* ps = lookup(w.plot_styles, key, "NORMAL")) w.s(390, *ps);
    } else {
        w.s(1, fmt::format("Color_{}", index));
    }
    w.i(440, state_transparency(l.transparency));
    if (const auto rgb = l.color.as_true()) {
        const std::int64_t packed = std::int64_t{rgb->r} * 65536 + std::int64_t{rgb->g} * 256 + rgb->b;
        w.i(92, packed - 0x3E000000);
    }
}

bool named_plot_styles(const doc::Drawing& drawing) {
    return drawing.header.integer("PSTYLEMODE") == 0;
}

}  // namespace

void write_layer_states(TagWriter& w, const doc::Drawing& drawing, const ctx::WriteContext& c) {
    const dxf_layer_states::Plan& plan = c.layer_states;
    if (plan.entries.empty()) return;
    std::vector<std::pair<const doc::LayerState*, const std::string*>> states;
    for (const auto& [index, handle] : plan.entries) {
        if (index < drawing.layer_states.size()) states.emplace_back(&drawing.layer_states[index], &handle);
    }
    objects::head(w, "DICTIONARY", plan.ext_dict, "", plan.owner);
    w.s(100, "AcDbDictionary");
    w.i(280, 1);
    w.i(281, 1);
    w.s(3, "ACAD_LAYERSTATES");
    w.s(360, plan.states_dict);

    objects::head(w, "DICTIONARY", plan.states_dict, plan.ext_dict, plan.ext_dict);
    w.s(100, "AcDbDictionary");
    w.i(281, 1);
    for (const auto& [state, handle] : states) {
        w.s(3, state->name);
        w.s(350, *handle);
    }

    const bool named = named_plot_styles(drawing);
    for (const auto& [state, handle] : states) {
        objects::head(w, "XRECORD", *handle, plan.states_dict, plan.states_dict);
        w.s(100, "AcDbXrecord");
        w.i(280, 1);
        w.i(91, state->mask);
        // The layer-state reader takes 301 as the current layer and 302 as the
        // description; writing them the other way round would swap them on reload.
        w.s(301, state->current);
        w.i(290, 0);
        w.s(302, state->description);
        for (const doc::Layer& l : state->layers) saved_layer(w, l, c, named);
    }
}

void write_dim_assoc(TagWriter& w, const ctx::WriteContext& c) {
    std::vector<std::pair<std::uint64_t, const ctx::AssocObj*>> order;
    order.reserve(c.assoc.size());
    for (const auto& [dim, obj] : c.assoc) order.emplace_back(dim.value, &obj);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [dim, obj] : order) {
        const std::string d = fmt::format("{:X}", dim);
        objects::head(w, "DICTIONARY", obj->xdict, d, d);
        w.s(100, "AcDbDictionary");
        w.i(280, 1);
        w.i(281, 1);
        w.s(3, "ACAD_DIMASSOC");
        w.s(360, obj->assoc);

        objects::head(w, "DIMASSOC", obj->assoc, obj->xdict, obj->xdict);
        w.s(100, "AcDbDimAssoc");
        w.s(330, d);
        w.i(90, static_cast<std::int64_t>(obj->flags));
        w.i(70, 0);
        w.i(71, 0);
        for (const ctx::OsnapRef& ref : obj->refs) {
            w.s(1, "AcDbOsnapPointRef");
            w.i(72, ref.osnap_type);
            w.s(331, fmt::format("{:X}", ref.object.value));
            w.i(73, ref.subentity > 0 ? 2 : 0);
            w.i(91, ref.subentity);
            w.s(301, "");
            w.r(40, ref.near_param);
            w.p(10, ref.point);
            if (ref.intersection) {
                w.s(332, fmt::format("{:X}", ref.intersection->value));
                w.i(74, 0);
                w.i(92, 0);
                w.s(302, "");
            }
            w.i(75, 0);
        }
    }
}

}  // namespace quorvane::io::dxf_write::sections::assoc_objects
