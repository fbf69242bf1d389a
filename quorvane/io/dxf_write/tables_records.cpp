// LTYPE, LAYER and STYLE records, and the text-style handles of linetype
// elements that can only be filled in once the STYLE records are written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/library/library_linetypes.hpp"
#include "quorvane/io/dxf_write/tables.hpp"
#include "quorvane/io/dxf_write/tables_detail.hpp"

namespace quorvane::io::dxf_write::tables_detail {

namespace {


bool has_bar(std::string_view name) { return name.find('|') != std::string_view::npos; }

void dash(TagWriter& w, const doc::DashElement& e, std::vector<StyleFixup>& fixups) {
    const std::int64_t absolute = (e.flags & doc::library::kDashAbsoluteRotation) != 0 ? 1 : 0;
    w.r(49, e.length);
    if (e.text) {
        w.i(74, 2 + absolute);
        w.i(75, 0);
    } else if (e.shape) {
        w.i(74, 4 + absolute);
        w.i(75, *e.shape);
    } else {
        w.i(74, 0);
        return;
    }
    fixups.push_back(StyleFixup{e.style, w.tags.size(), !e.text.has_value()});
    w.s(340, "0");
    w.r(46, e.scale);
    w.r(50, e.rotation);
    w.r(44, e.offset_x);
    w.r(45, e.offset_y);
    if (e.text) w.s(9, *e.text);
}

}  // namespace

NameHandles ltype_table(TagWriter& w, const doc::Drawing& d, ctx::WriteContext& c, std::vector<StyleFixup>& fixups) {
    NameHandles map;
    const std::string table = layout::table_head_x(w, "LTYPE", d.linetypes.size(), std::nullopt);
    for (const doc::Linetype& lt : d.linetypes) {
        const std::string handle = layout::record_head(w, "LTYPE", table, "AcDbLinetypeTableRecord");
        const std::string key = ostrel::base::to_ascii_upper(lt.name);
        map.try_emplace(key, handle);
        c.linetypes.try_emplace(key, handle);
        double total = 0.0;
        for (const doc::DashElement& e : lt.pattern) total += std::fabs(e.length);
        w.s(2, lt.name);
        w.i(70, has_bar(lt.name) ? 48 : 0);
        w.s(3, lt.description);
        w.i(72, 65);
        w.i(73, static_cast<std::int64_t>(lt.pattern.size()));
        w.r(40, total);
        for (const doc::DashElement& e : lt.pattern) dash(w, e, fixups);
    }
    w.s(0, "ENDTAB");
    return map;
}

namespace {

std::int64_t color_number(const color::Color& col) {
    std::int64_t n = 256;
    if (col.is_by_block()) n = 0;
    else if (const auto index = col.as_index()) n = *index;
    else if (const auto rgb = col.as_true()) n = color::nearest_aci(*rgb);
    return std::clamp<std::int64_t>(n, 1, 255);
}

std::optional<std::string> plot_style_handle(const TagWriter& w, std::string_view name) {
    auto it = w.plot_styles.find(ostrel::base::to_ascii_upper(ostrel::base::trim_unicode(name)));
    if (it == w.plot_styles.end()) it = w.plot_styles.find("NORMAL");
    if (it == w.plot_styles.end()) return std::nullopt;
    return it->second;
}

void layer_record(TagWriter& w, std::string_view table, const doc::Layer& l) {
    const std::string handle = layout::record_head(w, "LAYER", table, "AcDbLayerTableRecord");
    w.layers[ostrel::base::to_ascii_upper(l.name)] = handle;
    std::int64_t flags = (l.frozen ? 1 : 0) + (l.vp_freeze_new ? 2 : 0) + (l.locked ? 4 : 0);
    if (has_bar(l.name)) flags += 48;
    const std::int64_t number = color_number(l.color);
    w.s(2, l.name);
    w.i(70, flags);
    w.i(62, l.on ? number : -number);
    if (const auto rgb = l.color.as_true()) w.i(420, rgb->r * 65536 + rgb->g * 256 + rgb->b);
    w.s(6, l.linetype);
    if (!l.plot) w.i(290, 0);
    w.i(370, l.lineweight.group_value());
    if (const auto ps = plot_style_handle(w, l.plot_style)) w.s(390, *ps);
    if (l.transparency != 0) {
        const int t = std::min<int>(l.transparency, 90);
        w.s(1001, "AcCmTransparency");
        w.i(1071, 0x02000000 + (100 - t) * 255 / 100);
    }
    if (!l.description.empty()) {
        w.s(1001, "AcAecLayerStandard");
        w.s(1000, "");
        w.s(1000, cut_1000(l.description));
    }
}

}  // namespace

void layer_table(TagWriter& w, const doc::Drawing& d, ctx::WriteContext& c) {
    std::optional<std::string> xdict;
    if (!c.layer_states.entries.empty()) xdict = c.layer_states.ext_dict;
    const std::string table = layout::table_head_x(w, "LAYER", d.layers.size(), xdict);
    c.layer_states.owner = table;
    for (const doc::Layer& l : d.layers) layer_record(w, table, l);
    w.s(0, "ENDTAB");
}

std::vector<std::string> shape_files(const doc::Drawing& d, const std::vector<StyleFixup>& fixups) {
    std::vector<std::string> files;
    for (const StyleFixup& f : fixups) {
        if (!f.shape || !f.style) continue;
        const std::string_view name = ostrel::base::trim_unicode(*f.style);
        if (name.empty()) continue;
        const auto same = [&](std::string_view other) { return ostrel::base::equals_ascii_nocase(other, name); };
        if (std::ranges::any_of(d.text_styles, same, &doc::TextStyle::name)) continue;
        if (std::ranges::any_of(files, same)) continue;
        files.emplace_back(name);
    }
    return files;
}

namespace {

void style_record(TagWriter& w, std::string_view table, ctx::WriteContext& c, const doc::TextStyle& s) {
    const std::string handle = layout::record_head(w, "STYLE", table, "AcDbTextStyleTableRecord");
    c.text_styles.try_emplace(ostrel::base::to_ascii_upper(s.name), handle);
    const bool stroke = s.font == doc::STROKE_FONT;
    w.s(2, s.name);
    w.i(70, s.vertical ? 4 : 0);
    w.r(40, s.height);
    w.r(41, s.width_factor);
    w.r(50, degrees(s.oblique));
    w.i(71, (s.backwards ? 2 : 0) + (s.upside_down ? 4 : 0));
    w.r(42, 0.2);
    w.s(3, stroke ? std::string_view{"txt"} : std::string_view{s.font});
    w.s(4, s.big_font);
    if (s.annotative) common::annotative_xdata(w);
    if (!stroke) return;
    // The reader turns "txt" back into the stroke font through this entry.
    w.s(1001, "QUORVANE");
    w.s(1000, "FONT");
    w.s(1000, cut_1000(s.font));
}

}  // namespace

NameHandles style_table(TagWriter& w, const doc::Drawing& d, ctx::WriteContext& c, const std::vector<std::string>& shapes) {
    NameHandles shape_styles;
    const std::string table = layout::table_head_x(w, "STYLE", d.text_styles.size() + shapes.size(), std::nullopt);
    for (const doc::TextStyle& s : d.text_styles) style_record(w, table, c, s);
    for (const std::string& file : shapes) {
        shape_styles[ostrel::base::to_ascii_upper(file)] = layout::record_head(w, "STYLE", table, "AcDbTextStyleTableRecord");
        w.s(2, "");
        w.i(70, 1);
        w.r(40, 0.0);
        w.r(41, 1.0);
        w.r(50, 0.0);
        w.i(71, 0);
        w.r(42, 0.2);
        w.s(3, file);
        w.s(4, "");
    }
    w.s(0, "ENDTAB");
    return shape_styles;
}

void fix_styles(TagWriter& w, const doc::Drawing& d, const ctx::WriteContext& c, const std::vector<StyleFixup>& fixups,
                const NameHandles& shape_styles) {
    if (fixups.empty()) return;
    std::string fallback = "0";
    if (auto standard = c.style("Standard")) fallback = std::move(*standard);
    else if (!d.text_styles.empty()) fallback = c.style(d.text_styles.front().name).value_or("0");
    for (const StyleFixup& f : fixups) {
        std::optional<std::string> handle;
        if (f.style) {
            const std::string_view name = ostrel::base::trim_unicode(*f.style);
            if (f.shape) {
                const auto it = shape_styles.find(ostrel::base::to_ascii_upper(name));
                if (it != shape_styles.end()) handle = it->second;
            }
            if (!handle) handle = c.style(name);
        }
        w.set_s(f.pos, 340, handle.value_or(fallback));
    }
}

}  // namespace quorvane::io::dxf_write::tables_detail
