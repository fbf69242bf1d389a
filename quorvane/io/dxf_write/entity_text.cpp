// Texts, multiline texts, attribute definitions and block references with the
// ATTRIB records and the SEQEND that follow them.
#include "quorvane/io/dxf_shared/mtext_groups.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"
#include "quorvane/io/dxf_write/entity.hpp"
#include "quorvane/io/dxf_write/text_groups.hpp"

namespace quorvane::io::dxf_write::entity {

namespace {

using K = doc::EntityKind;

// DXF readers take text groups of at most 250 characters.
constexpr std::size_t kChunk = 250;

bool embeds_mtext(const ctx::WriteContext& c) { return c.release >= Version::R2007; }

void contents(TagWriter& w, std::string_view text) {
    const std::vector<std::string> pieces =
        common::text_pieces(dxf_shared::mtext_groups::encode_contents(text), kChunk);
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) w.s(3, pieces[k]);
    w.s(1, pieces.empty() ? std::string_view{} : std::string_view{pieces.back()});
}

void attrib_record(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, const doc::Insert& x,
                   const doc::Attrib& a, const ctx::WriteContext& c) {
    w.s(0, "ATTRIB");
    w.s(5, w.handles.issue_hex());
    w.s(330, e.handle.hex());
    w.s(100, "AcDbEntity");
    const common::AttribCommon props = common::attrib_common(drawing, e, x, a);
    common::layer_and_props(w.tags, props.effective, &props.base);
    if (!props.effective.visible) w.i(60, 1);
    w.s(100, "AcDbText");
    common::text_tags(w, drawing, a.text, &a, common::release_number(c.release));
    if (embeds_mtext(c)) common::multiline_tags(w.tags, a, false);
}

}  // namespace

void write_text(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_get<doc::Text>(e.kind);
    head(w, e, "TEXT", "AcDbText", owner, paper);
    thickness(w, e.common);
    common::text_tags(w, drawing, x, nullptr, common::TEXT_RECORD);
}

void write_attdef(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
                  const ctx::WriteContext& c) {
    const auto& a = doc::kind_get<doc::Attrib>(e.kind);
    head(w, e, "ATTDEF", "AcDbText", owner, paper);
    common::text_tags(w, drawing, a.text, &a, common::release_number(c.release), a.prompt);
    if (embeds_mtext(c)) common::multiline_tags(w.tags, a, true);
}

void write_mtext(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper, const ctx::WriteContext& c) {
    const auto& m = doc::kind_get<doc::MText>(e.kind);
    head(w, e, "MTEXT", "AcDbMText", owner, paper);
    w.p(10, m.insert);
    w.r(40, m.height);
    w.r(41, m.width);
    w.i(71, m.attach);
    w.i(72, 5);
    contents(w, m.contents);
    w.s(7, m.style);
    if (m.rotation != 0.0) w.r(50, degrees(m.rotation));
    w.i(73, m.line_spacing_exact ? 2 : 1);
    w.r(44, m.line_spacing);
    const bool embedded = c.release == Version::R2018 && !c.single_entity;
    append(w.tags, dxf_shared::mtext_groups::column_tags(m, embedded));
}

void write_insert(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
                  const ctx::WriteContext& c) {
    const auto& x = doc::kind_get<doc::Insert>(e.kind);
    const bool grid = x.cols >= 2 || x.rows >= 2;
    head(w, e, "INSERT", grid ? "AcDbMInsertBlock" : "AcDbBlockReference", owner, paper);
    if (!x.attribs.empty()) w.i(66, 1);
    w.s(2, x.block);
    w.p(10, x.insert);
    w.r(41, x.scale.x);
    w.r(42, x.scale.y);
    w.r(43, x.scale.z);
    w.r(50, degrees(x.rotation));
    if (grid) {
        w.i(70, x.cols);
        w.i(71, x.rows);
        w.r(44, x.col_spacing);
        w.r(45, x.row_spacing);
    }
    if (x.attribs.empty()) return;
    for (const doc::Attrib& a : x.attribs) attrib_record(w, drawing, e, x, a, c);
    sub_head(w, "SEQEND", e);
}

}  // namespace quorvane::io::dxf_write::entity
