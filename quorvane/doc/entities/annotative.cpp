#include "quorvane/doc/entities/annotative.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc {

namespace {

template <class T>
const T* first_named(const std::vector<T>& list, std::string_view name) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& r) { return names_equal(r.name, name); });
    return it == list.end() ? nullptr : &*it;
}

bool ratios_match(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({a, b, 1e-12}); }

// p -> base + (p - base) * f, per component.
geom::Vec3 about(const geom::Vec3& p, const geom::Vec3& base, double f) {
    return {base.x + (p.x - base.x) * f, base.y + (p.y - base.y) * f, base.z + (p.z - base.z) * f};
}

void scale_columns(std::optional<MTextColumns>& columns, double f) {
    if (!columns) return;
    columns->gutter *= f;
    columns->height *= f;
    for (double& h : columns->heights) h *= f;
}

void scale_mtext(MText& m, double f) {
    m.height *= f;
    m.width *= f;
    scale_columns(m.columns, f);
}

void scale_attrib(Attrib& a, const geom::Vec3& base, double f) {
    a.text.insert = about(a.text.insert, base, f);
    if (a.text.align_pt) a.text.align_pt = about(*a.text.align_pt, base, f);
    a.text.height *= f;
    if (a.multiline) {
        // The attribute's columns are its own layout and stay.
        MText& m = a.multiline->mtext;
        m.insert = about(m.insert, base, f);
        m.height *= f;
        m.width *= f;
    }
}

void scale_vec(geom::Vec3& v, double f) {
    v.x *= f;
    v.y *= f;
    v.z *= f;
}

struct Scaler {
    double f;

    void operator()(Text& t) const { t.height *= f; }
    void operator()(MText& m) const { scale_mtext(m, f); }
    void operator()(Insert& i) const {
        scale_vec(i.scale, f);
        i.col_spacing *= f;
        i.row_spacing *= f;
        for (Attrib& a : i.attribs) scale_attrib(a, i.insert, f);
    }
    void operator()(Dimension& d) const {
        d.overrides.insert_or_assign("scale", nlohmann::json(f));
        d.block.reset();
    }
    void operator()(MLeader& m) const {
        m.dogleg *= f;
        m.arrow_size *= f;
        if (m.text) {
            m.text->insert = about(m.text->insert, m.landing, f);
            scale_mtext(*m.text, f);
        }
        if (m.block) {
            m.block->insert = about(m.block->insert, m.landing, f);
            scale_vec(m.block->scale, f);
        }
    }
    void operator()(Hatch& h) const {
        if (!h.solid) h.scale *= f;
    }
    template <class Other>
    void operator()(Other&) const {}
};

}  // namespace

bool can_be_annotative(const EntityKind& kind) {
    switch (kind.index()) {
        case EntityKind::TextKind:
        case EntityKind::MTextKind:
        case EntityKind::InsertKind:
        case EntityKind::DimensionKind:
        case EntityKind::MLeaderKind:
        case EntityKind::HatchKind:
            return true;
        default:
            return false;
    }
}

void set_annotative(Entity& e, bool on, const AnnoScale& scale) {
    if (!on) {
        e.common.anno_scales.clear();
        return;
    }
    if (can_be_annotative(e.kind) && e.common.anno_scales.empty()) e.common.anno_scales.push_back(scale);
}

bool annotative_by_style(const Drawing& d, const EntityKind& kind) {
    const auto text_style = [&](const std::string& name) {
        const TextStyle* s = first_named(d.text_styles, name);
        return s != nullptr && s->annotative;
    };
    switch (kind.index()) {
        case EntityKind::TextKind:
            return text_style(doc::kind_get<doc::Text>(kind).style);
        case EntityKind::MTextKind:
            return text_style(doc::kind_get<doc::MText>(kind).style);
        case EntityKind::InsertKind: {
            const Block* b = d.block(doc::kind_get<doc::Insert>(kind).block);
            return b != nullptr && b->annotative;
        }
        case EntityKind::DimensionKind: {
            const DimStyle* s = first_named(d.dim_styles, doc::kind_get<Dimension>(kind).style);
            return s != nullptr && s->annotative;
        }
        case EntityKind::MLeaderKind: {
            const MLeaderStyle* s = first_named(d.mleader_styles, doc::kind_get<MLeader>(kind).style);
            return s != nullptr && s->annotative;
        }
        case EntityKind::HatchKind: {
            const std::optional<std::int64_t> n = d.header.integer("HPANNOTATIVE");
            return n && *n != 0;
        }
        default:
            return false;
    }
}

AnnoDraw anno_draw(const Drawing& d, const Entity& e) {
    const std::vector<AnnoScale>& scales = e.common.anno_scales;
    if (scales.empty() || !can_be_annotative(e.kind)) return {AnnoDraw::Plain{}};
    // Paper space is drawn at paper size. Objects in no space (inside a block
    // definition) follow the current scale like model space.
    if (const std::optional<Space> s = d.space_of(e.handle); s && !s->is_model()) return {AnnoDraw::Scaled{1.0}};
    const double rc = current_anno_scale(d).ratio();
    const bool hide_unmatched = d.header.integer("ANNOALLVISIBLE") == 0;
    for (const AnnoScale& s : scales)
        if (ratios_match(s.ratio(), rc)) return {AnnoDraw::Scaled{rc}};
    if (hide_unmatched) return {AnnoDraw::Hidden{}};
    return {AnnoDraw::Scaled{scales.front().ratio()}};
}

Entity anno_scaled(const Entity& e, double factor) {
    Entity out = e;
    visit_kind(Scaler{positive_finite(factor) ? factor : 1.0}, out.kind);
    return out;
}

}  // namespace quorvane::doc
