#include "quorvane/io/dxf_read/text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/fonts/mtext_parse.hpp"
#include "quorvane/io/dxf_shared/mtext_groups.hpp"

namespace quorvane::io::dxf_read::text {

namespace {

constexpr double kMinHeight = 1e-9;

// Text in a mirrored object coordinate system reads backwards unless its
// alignment swaps sides: left becomes right and the anchor points move over.
void unmirror(const RecordView& t, doc::Text& x) {
    const geom::Vec3 e{t.fd(210, 0.0), t.fd(220, 0.0), t.fd(230, 1.0)};
    const geom::Vec3 ins = ocs_n(e, x.insert);
    const bool has11 = t.has(11);
    const geom::Vec3 al = ocs_n(e, t.p(11));
    const bool vset = x.valign != doc::VAlign::Baseline;
    x.rotation = reduced(-x.rotation);
    switch (x.halign) {
        case doc::HAlign::Center:
        case doc::HAlign::Middle:
            x.insert = ins;
            x.align_pt = has11 ? std::optional{al} : std::nullopt;
            break;
        case doc::HAlign::Aligned:
        case doc::HAlign::Fit:
            x.insert = has11 ? al : ins;
            x.align_pt = ins;
            break;
        case doc::HAlign::Left:
            x.halign = doc::HAlign::Right;
            x.insert = ins;
            x.align_pt = (vset && has11) ? al : ins;
            break;
        case doc::HAlign::Right:
            x.halign = doc::HAlign::Left;
            x.insert = has11 ? al : ins;
            x.align_pt = vset ? std::optional{x.insert} : std::nullopt;
            break;
    }
}

std::uint8_t mirrored_attach(std::uint8_t a) {
    switch (a) {
        case 1: case 4: case 7: return static_cast<std::uint8_t>(a + 2);
        case 3: case 6: case 9: return static_cast<std::uint8_t>(a - 2);
        default: return a;
    }
}

}  // namespace

doc::Text text_from(const RecordView& t) {
    doc::Text x;
    const std::int64_t h = t.id(72, 0);
    x.halign = (h >= 0 && h <= 5) ? static_cast<doc::HAlign>(h) : doc::HAlign::Left;
    const std::int64_t v = t.has(73) ? t.id(73, 0) : t.id(74, 0);
    x.valign = (v >= 1 && v <= 3) ? static_cast<doc::VAlign>(v) : doc::VAlign::Baseline;
    x.insert = t.p(10);
    if ((x.halign != doc::HAlign::Left || x.valign != doc::VAlign::Baseline) && t.has(11)) x.align_pt = t.p(11);
    x.height = std::max(t.fd(40, 0.2), kMinHeight);
    x.value = dxf_shared::mtext_groups::decode(t.s(1).value_or(""), false);
    x.rotation = t.fd(50, 0.0) * kDegToRad;
    x.width_factor = t.fd(41, 1.0);
    x.oblique = t.fd(51, 0.0) * kDegToRad;
    x.style = t.s(7).value_or(std::string(doc::standard()));
    if (t.has(230) && t.fd(230, 1.0) < 0.0) unmirror(t, x);
    return x;
}

doc::MText mtext_from(Tags tags, const doc::Common& common) {
    doc::MText m;
    double col_width = 0.0;
    if (auto c = dxf_shared::mtext_groups::read_columns(tags)) {
        m.columns = std::move(c->first);
        col_width = c->second;
    }
    const Tags main = tags.first(ostrel::dxf::first_index(tags, 101));
    const RecordView t(main);
    std::string contents;
    for (const Tag& tag : main)
        if (tag.code == 3) contents += tag.str();
    if (auto one = t.s(1)) contents += *one;
    m.contents = dxf_shared::mtext_groups::decode(contents, true);

    const RecordView head(main.first(ostrel::dxf::first_index(main, 75)));
    const double dx = head.fd(11, 0.0), dy = head.fd(21, 0.0);
    if (head.has(11) && head.has(21) && !(dx == 0.0 && dy == 0.0)) {
        m.rotation = reduced(std::atan2(dy, dx));
    } else {
        m.rotation = head.fd(50, 0.0) * kDegToRad;
    }
    m.attach = t.has(71) ? static_cast<std::uint8_t>(std::clamp<std::int64_t>(t.id(71, 1), 1, 9)) : 1;
    if (common.extrusion.z < 0.0) {
        m.rotation = reduced(m.rotation + PI);
        m.attach = mirrored_attach(m.attach);
    }
    m.insert = t.p(10);
    m.height = std::max(t.fd(40, 0.2), kMinHeight);
    if (m.columns && col_width > 0.0) {
        m.width = col_width;
    } else {
        const double w = t.fd(41, 0.0);
        m.width = w > 0.0 ? w : 0.0;
    }
    m.style = t.s(7).value_or(std::string(doc::standard()));
    m.line_spacing = t.fd(44, 1.0);
    m.line_spacing_exact = t.id(73, 0) == 2;
    return m;
}

doc::Attrib attdef(Tags tags, const doc::Common& common) {
    doc::Attrib a;
    const std::size_t at = ostrel::dxf::first_index(tags, 101);
    if (at + 1 < tags.size()) {
        doc::MultilineAttrib ml;
        ml.mtext = mtext_from(tags.subspan(at + 1), common);
        ml.read_as = fonts::mtext::plain_mtext(ml.mtext.contents);
        a.multiline = std::move(ml);
    }
    const Tags part = tags.first(at);
    const RecordView t(part);
    a.text = text_from(t);
    if (a.multiline) a.text.value = a.multiline->read_as;
    a.tag = t.s(2).value_or("");
    const std::int64_t f = t.id(70, 0);
    a.invisible = (f & 1) != 0;
    a.constant = (f & 2) != 0;
    a.prompt = dxf_shared::mtext_groups::decode(t.s(3).value_or(""), false);
    a.modes = attrib_modes(part);
    return a;
}

doc::AttribModes attrib_modes(Tags tags) {
    doc::AttribModes m;
    const std::int64_t f = RecordView(tags).id(70, 0);
    m.verify = (f & 4) != 0;
    m.preset = (f & 8) != 0;
    std::size_t k = 0;
    for (std::size_t j = 0; j < tags.size(); ++j)
        if (tags[j].code == 100 && ostrel::base::trim_ascii(tags[j].text()).starts_with("AcDbAttribute")) {
            k = j;
            break;
        }
    while (k < tags.size() && tags[k].code != 2) ++k;
    for (std::size_t j = k + 1; j < tags.size(); ++j)
        if (tags[j].code == 280 && tags[j].value.as_i64() != 0) m.lock_position = true;
    return m;
}

doc::AttribProps attrib_props(const RecordView& t, std::string_view owner_layer) {
    doc::AttribProps p;
    const doc::Common c = common(t);
    if (auto l = t.s(8); l && !l->empty() && !ostrel::base::equals_ascii_nocase(*l, owner_layer)) p.layer = *l;
    if (t.has(62) || t.has(420)) p.color = c.color;
    if (auto lt = t.s(6); lt && !lt->empty()) p.linetype = *lt;
    if (t.has(370)) p.lineweight = c.lineweight;
    return p;
}

}  // namespace quorvane::io::dxf_read::text
