// LAYER, LTYPE and STYLE records.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/library/library_linetypes.hpp"
#include "quorvane/fonts/windows_font.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_read/tables_detail.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"
#include "quorvane/io/dxf_shared/lineweight.hpp"

namespace quorvane::io::dxf_read::tables {

namespace {

color::Color layer_color(const RecordView& t) {
    if (const auto rgb = t.i(420)) {
        const auto v = static_cast<std::uint32_t>(*rgb);
        return color::Color::true_color(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                        static_cast<std::uint8_t>(v));
    }
    const std::int64_t v = t.id(62, 7);
    // Magnitude without overflow for the most negative value.
    const std::uint64_t mag = v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return color::Color::index(static_cast<std::uint8_t>(std::clamp<std::uint64_t>(mag, 1, 255)));
}

// A layer without a lineweight has the Default one; a value reads as an
// entity's does.
doc::Lineweight layer_lineweight(const RecordView& t) {
    const auto n = t.i(370);
    return n ? dxf_shared::lineweight_of_group(*n) : doc::Lineweight::Default;
}

std::uint8_t layer_transparency(Tags record) {
    for (const Tag& t : dxf_ext::xdata(record, "AcCmTransparency")) {
        if (t.code != 1071) continue;
        const std::int64_t v = t.value.as_i64();
        if (((v >> 24) & 0xFF) != 2) return 0;
        const double a = static_cast<double>(v & 0xFF);
        return static_cast<std::uint8_t>(std::min(90.0, 100.0 - std::round(a * 100.0 / 255.0)));
    }
    return 0;
}

std::optional<std::string> layer_description(Tags record) {
    bool passed_first = false;
    for (const Tag& t : dxf_ext::xdata(record, "AcAecLayerStandard")) {
        if (t.code != 1000) continue;
        if (passed_first) return t.str();
        passed_first = true;
    }
    return std::nullopt;
}

}  // namespace

void layer(Pass& p, const RecordView& t) {
    auto name = t.s(2);
    if (!name || name->empty() || p.d.layers.size() >= MAX_RECORDS) return;
    doc::Layer l = doc::Layer::make(std::move(*name));
    l.color = layer_color(t);
    l.on = t.id(62, 7) >= 0;
    const std::int64_t flags = t.id(70, 0);
    l.frozen = (flags & 1) != 0;
    l.vp_freeze_new = (flags & 2) != 0;
    l.locked = (flags & 4) != 0;
    l.linetype = t.s(6).value_or("Continuous");
    l.lineweight = layer_lineweight(t);
    l.plot = t.id(290, 1) != 0;
    if (const auto h = t.s(390)) {
        const auto it = p.rx.plot_styles.find(dxf_shared::key_form(*h));
        if (it != p.rx.plot_styles.end()) l.plot_style = it->second;
    }
    l.transparency = layer_transparency(t.tags());
    if (auto description = layer_description(t.tags())) l.description = std::move(*description);
    put(p.d.layers, p.layers, std::move(l));
}

namespace {

bool embeds(const doc::DashElement& e) { return e.text.has_value() || e.shape.has_value(); }

void dash_group(const Pass& p, doc::DashElement& e, const Tag& tag) {
    switch (tag.code) {
        case 74: {
            const std::int64_t f = tag.value.as_i64();
            if ((f & 1) != 0) e.flags |= doc::library::kDashAbsoluteRotation;
            if ((f & 2) != 0) e.text = std::string{};
            else if ((f & 4) != 0) e.shape = std::uint16_t{0};
            return;
        }
        case 9:
            if (e.text) e.text = tag.str();
            return;
        case 75:
            if (e.shape) {
                const std::int64_t n = tag.value.as_i64();
                e.shape = static_cast<std::uint16_t>(n >= 0 && n < 65536 ? n : 0);
            }
            return;
        default:
            break;
    }
    if (!embeds(e)) return;
    const double v = tag.f64();
    switch (tag.code) {
        case 44: if (std::isfinite(v)) e.offset_x = v; return;
        case 45: if (std::isfinite(v)) e.offset_y = v; return;
        case 46: if (std::isfinite(v)) e.scale = v; return;
        case 50: if (std::isfinite(v)) e.rotation = v; return;
        case 340: {
            const std::string key = dxf_shared::key_form(tag.str());
            const auto it = p.section_styles.find(key);
            if (it != p.section_styles.end() && !ostrel::base::trim_ascii(it->second).empty()) {
                e.style = it->second;
                return;
            }
            // A shape keeps the name of its shape file: written back, that
            // name gets its own unnamed STYLE record again, where without it
            // the shape would be pointed at the default text style.
            const auto file = p.shape_files.find(key);
            if (e.shape && !e.text && file != p.shape_files.end()) e.style = file->second;
            else e.style.reset();
            return;
        }
        default: return;
    }
}

}  // namespace

void linetype(Pass& p, const RecordView& t) {
    auto name = t.s(2);
    // An existing linetype is never replaced: the built-in ones keep their own
    // definitions, and of several records of one name the first counts.
    if (!name || name->empty() || p.linetypes.find(*name) || p.d.linetypes.size() >= MAX_RECORDS) return;
    doc::Linetype lt;
    lt.name = std::move(*name);
    lt.description = t.s(3).value_or("");
    for (const Tag& tag : before_xdata(t.tags())) {
        if (tag.code == 49) {
            doc::DashElement e;
            e.length = tag.f64();
            lt.pattern.push_back(std::move(e));
            continue;
        }
        if (!lt.pattern.empty()) dash_group(p, lt.pattern.back(), tag);
    }
    p.linetypes.add(lt.name, p.d.linetypes.size());
    p.d.linetypes.push_back(std::move(lt));
}

namespace {

std::string_view last_component(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// A family the program saved for a font file that stands for it (the stock
// "txt" font, or the Windows file of that family) is put back.
std::string style_font(Tags record, std::string font) {
    if (ostrel::base::trim_ascii(font).empty()) {
        for (const Tag& t : dxf_ext::xdata(record, "ACAD")) {
            if (t.code != 1000) continue;
            const std::string text = t.str();
            if (!ostrel::base::trim_ascii(text).empty()) return std::string{ostrel::base::trim_ascii(text)};
            break;
        }
    }
    const Tags own = dxf_ext::xdata(record, dxf_ext::APP);
    if (own.size() <= 1) return font;
    auto family = keyed(own, "FONT");
    if (!family || ostrel::base::trim_ascii(*family).empty()) return font;
    std::string lowered = ostrel::base::to_ascii_lower(ostrel::base::trim_ascii(font));
    if (lowered == "txt.shx" || lowered == "txt") return std::move(*family);
    const auto windows = fonts::windows::windows_font(*family);
    if (windows && *windows == last_component(lowered)) return std::move(*family);
    return font;
}

}  // namespace

void text_style(Pass& p, const RecordView& t) {
    auto name = t.s(2);
    if (!name || name->empty() || p.d.text_styles.size() >= MAX_RECORDS) return;
    doc::TextStyle s;
    s.name = std::move(*name);
    const std::int64_t generation = t.id(71, 0);
    s.backwards = (generation & 2) != 0;
    s.upside_down = (generation & 4) != 0;
    s.vertical = (t.id(70, 0) & 4) != 0;
    s.height = t.fd(40, 0.0);
    s.width_factor = t.fd(41, 1.0);
    s.oblique = t.fd(50, 0.0) * kDegToRad;
    s.big_font = t.s(4).value_or("");
    s.font = style_font(t.tags(), t.s(3).value_or(""));
    s.annotative = annotative(t.tags());
    put(p.d.text_styles, p.text_styles, std::move(s));
}

}  // namespace quorvane::io::dxf_read::tables
