// MULTILEADER records, and the plain LEADER, MTEXT and INSERT records that
// stand in for a multileader in releases that have no such record.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/entities/leader.hpp"
#include "quorvane/doc/entities/mleader.hpp"
#include "quorvane/io/dxf_mleader/mleader.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"
#include "quorvane/io/dxf_write/entity.hpp"
#include "quorvane/io/dxf_write/entity_kinds.hpp"

namespace quorvane::io::dxf_write::entity {

namespace {

// Older readers stop at this many leader lines.
constexpr std::size_t MAX_FALLBACK_LEADERS = 64;

dxf_mleader::Handles handles(const doc::MLeader& m, const ctx::WriteContext& c) {
    dxf_mleader::Handles out;
    out.style = ctx::WriteContext::named(c.mleader_styles, m.style);
    if (m.text) out.text_style = c.style(m.text->style);
    if (m.block) {
        if (const auto it = c.blocks.find(ostrel::base::to_ascii_upper(m.block->block)); it != c.blocks.end()) out.block = it->second;
    }
    return out;
}

void fallback(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, const doc::MLeader& m,
              std::string_view owner, bool paper, const ctx::WriteContext& c) {
    const doc::HVal* dv = drawing.header.get("DIMSTYLE");
    const std::string dimstyle = (dv != nullptr && dv->get_str() != nullptr) ? *dv->get_str() : "Standard";
    const std::size_t count = std::min(m.leaders.size(), MAX_FALLBACK_LEADERS);
    for (std::size_t k = 0; k < count; ++k) {
        doc::Leader l;
        l.vertices = m.leaders[k];
        l.vertices.push_back(m.landing);
        l.style = dimstyle;
        l.arrow = true;
        l.spline = m.spline;
        const doc::Entity e{doc::Handle{w.handles.issue()}, entity.common, doc::EntityKind{std::move(l)}};
        dxf_write::entity::entity(w, drawing, e, owner, paper, c);
    }
    if (m.text) {
        const doc::Entity e{doc::Handle{w.handles.issue()}, entity.common, doc::EntityKind{*m.text}};
        dxf_write::entity::entity(w, drawing, e, owner, paper, c);
    }
    if (m.block) {
        const doc::Entity e{doc::Handle{w.handles.issue()}, entity.common, doc::EntityKind{*m.block}};
        dxf_write::entity::entity(w, drawing, e, owner, paper, c);
    }
}

}  // namespace

void write_mleader(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                   const ctx::WriteContext& c) {
    const auto* m = doc::kind_if<doc::MLeader>(entity.kind);
    if (m == nullptr) return;
    if (c.release == Version::R2000 || c.release == Version::R2004) {
        fallback(w, drawing, entity, *m, owner, paper, c);
        return;
    }
    w.s(0, "MULTILEADER");
    common::common_x(w, entity, owner, paper, "AcDbMLeader");
    append(w.tags, dxf_mleader::entity_tags(drawing, *m, handles(*m, c)).tags());
}

}  // namespace quorvane::io::dxf_write::entity
