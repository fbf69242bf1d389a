#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_cplx/tags.hpp"
#include "quorvane/io/dxf_mleader/mleader.hpp"

namespace quorvane::io::dxf_mleader {

using ostrel::dxf::TagList;
using namespace cplx;

namespace {

// The bit pattern 0xC1000000 read as a signed 32-bit value, and 0xC8000000.
constexpr std::int64_t COLOR_BY_BLOCK_WORD = -1056964608;
constexpr std::int64_t COLOR_BY_LAYER_WORD = -939524096;
constexpr std::int64_t PROPERTY_OVERRIDES = 593617;

enum class Content { None, Text, Block };

// A run of integer tags, (code, value) in writing order.
void put_ints(TagList& out, std::initializer_list<std::pair<std::int32_t, std::int64_t>> tags) {
    for (const auto& [code, value] : tags) put_int(out, code, value);
}

struct Layout {
    Content content = Content::None;
    double d = 1.0;
    std::int64_t row = 0;
    std::int64_t col = 0;
    double text_height = 0.18;
    double landing_gap = 0.09;
};

Layout layout_of(const doc::Drawing& drawing, const doc::MLeader& ml, const Handles& h) {
    Layout l;
    if (ml.block && h.block) l.content = Content::Block;
    else if (ml.text) l.content = Content::Text;
    if (l.content != Content::None) {
        const double cx = l.content == Content::Text ? ml.text->insert.x : ml.block->insert.x;
        if (ml.landing.x > cx) l.d = -1.0;
    }
    if (l.content == Content::Text) {
        const int a = ml.text->attach;
        if (a >= 1) {
            l.row = a <= 3 ? 0 : a <= 6 ? 2 : 4;
            l.col = (std::min(a, 9) - 1) % 3;
        }
    }
    for (const auto& s : drawing.mleader_styles)
        if (ostrel::base::equals_ascii_nocase(s.name, ml.style)) {
            l.text_height = s.text_height;
            l.landing_gap = s.landing_gap;
            break;
        }
    if (l.content == Content::Text) l.text_height = ml.text->height;
    return l;
}

void text_content(TagList& out, const doc::MText& t, const Handles& h, const Layout& l) {
    put_str(out, 304, t.contents);
    put_point(out, 11, geom::Vec3{0.0, 0.0, 1.0});
    if (h.text_style) put_str(out, 340, *h.text_style);
    put_point(out, 12, t.insert);
    put_point(out, 13, geom::Vec3{std::cos(t.rotation), std::sin(t.rotation), 0.0});
    put_real(out, 42, t.rotation);
    put_real(out, 43, t.width);
    put_real(out, 44, 0.0);
    put_real(out, 45, t.line_spacing);
    put_ints(out, {{170, t.line_spacing_exact ? 2 : 1},
                   {90, COLOR_BY_BLOCK_WORD},
                   {171, l.col + 1},
                   {172, 1},
                   {91, COLOR_BY_LAYER_WORD}});
    put_real(out, 141, 1.5);
    put_ints(out, {{92, 0}, {291, 0}, {292, 0}, {173, 0}, {293, 0}});
    put_real(out, 142, 0.0);
    put_real(out, 143, 0.0);
    put_int(out, 294, 0);
    put_int(out, 295, 0);
}

void block_content(TagList& out, const doc::Drawing& drawing, const doc::Insert& ins, const Handles& h) {
    put_str(out, 341, *h.block);
    put_point(out, 14, geom::Vec3{0.0, 0.0, 1.0});
    put_point(out, 15, ins.insert);
    put_point(out, 16, ins.scale);
    put_real(out, 46, ins.rotation);
    put_int(out, 93, COLOR_BY_BLOCK_WORD);
    for (double v : block_transform(drawing, ins)) put_real(out, 47, v);
}

void leader_root(TagList& out, const doc::MLeader& ml, const Layout& l) {
    put_str(out, 302, "LEADER{");
    put_int(out, 290, 1);
    put_int(out, 291, 1);
    put_point(out, 10, ml.landing);
    put_point(out, 11, geom::Vec3{l.d, 0.0, 0.0});
    put_int(out, 90, 0);
    put_real(out, 40, ml.dogleg);
    for (std::size_t i = 0; i < ml.leaders.size(); ++i) {
        put_str(out, 304, "LEADER_LINE{");
        for (const geom::Vec3& p : ml.leaders[i]) put_point(out, 10, p);
        put_int(out, 91, static_cast<std::int64_t>(i));
        put_str(out, 305, "}");
    }
    put_int(out, 271, 0);
    put_str(out, 303, "}");
}

// Only attributes whose tag names an attribute definition of the block are
// written; the index counts the written ones.
void block_attribs(TagList& out, const doc::Drawing& drawing, const doc::Insert& ins) {
    const doc::Block* block = drawing.block(ins.block);
    if (block == nullptr) return;
    std::vector<std::pair<doc::Handle, const doc::Attrib*>> defs;
    for (const doc::Entity& e : block->entities)
        if (const auto* a = doc::kind_if<doc::Attrib>(e.kind)) defs.emplace_back(e.handle, a);
    std::int64_t written = 0;
    for (const doc::Attrib& att : ins.attribs) {
        auto def = std::find_if(defs.begin(), defs.end(), [&](const auto& d) { return ostrel::base::equals_ascii_nocase(d.second->tag, att.tag); });
        if (def == defs.end()) continue;
        put_str(out, 330, def->first.hex());
        put_int(out, 177, written++);
        put_real(out, 44, 0.0);
        put_str(out, 302, att.text.value);
    }
}

}  // namespace

std::array<double, 16> block_transform(const doc::Drawing& drawing, const doc::Insert& ins) {
    const doc::Block* block = drawing.block(ins.block);
    const geom::Vec3 b = block ? block->base_point : geom::Vec3{};
    const double r = ins.rotation;
    const double c = std::cos(r), s = std::sin(r);
    const double sx = ins.scale.x, sy = ins.scale.y, sz = ins.scale.z;
    const geom::Vec3 p = ins.insert;
    const double tx = p.x - b.x * c * sx + b.y * s * sy;
    const double ty = p.y - b.x * s * sx - b.y * c * sy;
    const double tz = p.z - b.z * sz;
    return {c * sx, -s * sy, 0.0, tx, s * sx, c * sy, 0.0, ty, 0.0, 0.0, sz, tz, 0.0, 0.0, 0.0, 1.0};
}

TagList entity_tags(const doc::Drawing& drawing, const doc::MLeader& ml, const Handles& h) {
    const Layout l = layout_of(drawing, ml, h);
    const bool leaders = !ml.leaders.empty();
    TagList out;
    put_int(out, 270, 2);
    put_str(out, 300, "CONTEXT_DATA{");
    put_real(out, 40, 1.0);
    put_point(out, 10, geom::Vec3{ml.landing.x + l.d * ml.dogleg, ml.landing.y, ml.landing.z});
    put_real(out, 41, l.text_height);
    put_real(out, 140, ml.arrow_size);
    put_real(out, 145, l.landing_gap);
    put_ints(out, {{174, l.row}, {175, l.row}, {176, l.col}, {177, 1}, {290, l.content == Content::Text ? 1 : 0}});
    if (l.content == Content::Text) text_content(out, *ml.text, h, l);
    put_int(out, 296, l.content == Content::Block ? 1 : 0);
    if (l.content == Content::Block) block_content(out, drawing, *ml.block, h);
    put_point(out, 110, geom::Vec3{0.0, 0.0, ml.landing.z});
    put_point(out, 111, geom::Vec3{1.0, 0.0, 0.0});
    put_point(out, 112, geom::Vec3{0.0, 1.0, 0.0});
    put_int(out, 297, 0);
    if (leaders) leader_root(out, ml, l);
    put_int(out, 272, 9);
    put_int(out, 273, 9);
    put_str(out, 301, "}");
    put_str(out, 340, h.style);
    put_ints(out, {{90, PROPERTY_OVERRIDES},
                   {170, !leaders ? 0 : ml.spline ? 2 : 1},
                   {91, COLOR_BY_BLOCK_WORD},
                   {171, -2},
                   {290, 1},
                   {291, ml.dogleg > 0.0 ? 1 : 0}});
    put_real(out, 41, ml.dogleg);
    put_real(out, 42, ml.arrow_size);
    put_int(out, 172, l.content == Content::Block ? 1 : l.content == Content::Text ? 2 : 0);
    if (h.text_style) put_str(out, 343, *h.text_style);
    put_ints(out, {{173, l.row}, {95, l.row}, {174, 1}, {175, l.col}, {92, COLOR_BY_BLOCK_WORD}, {292, 0}});
    if (l.content == Content::Block) {
        const doc::Insert& ins = *ml.block;
        put_str(out, 344, *h.block);
        put_int(out, 93, COLOR_BY_BLOCK_WORD);
        put_point(out, 10, ins.scale);
        put_real(out, 43, ins.rotation);
        put_int(out, 176, 1);
        block_attribs(out, drawing, ins);
    }
    put_ints(out, {{293, 0}, {294, 0}, {178, 0}, {179, 1}});
    put_real(out, 45, 1.0);
    put_ints(out, {{271, 0}, {272, 9}, {273, 9}});
    return out;
}

}  // namespace quorvane::io::dxf_mleader
