#include "quorvane/io/dxf_read/dimassoc.hpp"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_shared/dim_assoc_points.hpp"

namespace quorvane::io::dxf_read::dimassoc {

namespace {

using K = doc::DimKind::Kind;
using S = doc::AssocSnap::Kind;

constexpr std::size_t kMaxRefs = 8;

std::optional<doc::Handle> handle_of(const RecordView& t, std::int32_t code) {
    const Tag* g = t.first(code);
    if (g == nullptr) return std::nullopt;
    return doc::Handle::parse_hex(g->str());
}

// The sub-records opened by group-1 tags (those with the given text when one is given).
std::vector<Tags> sub_records(Tags tags, std::optional<std::string_view> text) {
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < tags.size() && at.size() < kMaxRefs; ++k)
        if (tags[k].code == 1 && (!text || tags[k].text() == *text)) at.push_back(k);
    std::vector<Tags> out;
    for (std::size_t k = 0; k < at.size(); ++k) {
        std::size_t end = at[k] + 1;
        while (end < tags.size() && !(tags[end].code == 1 && (!text || tags[end].text() == *text))) ++end;
        out.push_back(tags.subspan(at[k] + 1, end - at[k] - 1));
    }
    return out;
}

std::optional<geom::Vec2> circle_center(const doc::Entity& e) {
    if (const auto* c = std::get_if<doc::Circle>(&e.kind)) return c->center.xy();
    if (const auto* a = std::get_if<doc::Arc>(&e.kind)) return a->center.xy();
    return std::nullopt;
}

double angle_around(geom::Vec2 c, geom::Vec3 p) { return reduced(std::atan2(p.y - c.y, p.x - c.x)); }

std::optional<doc::AssocSnap> endpoint(const doc::Entity& g, std::int64_t type, geom::Vec2 p) {
    if (const auto* l = std::get_if<doc::Line>(&g.kind)) {
        if (type == 13) return doc::AssocSnap::plain(S::Start);
        if (p.x == 0.0 && p.y == 0.0) return doc::AssocSnap::plain(S::End);
        return doc::AssocSnap::plain(p.dist(l->b.xy()) < p.dist(l->a.xy()) ? S::End : S::Start);
    }
    if (std::holds_alternative<doc::Point>(g.kind)) return doc::AssocSnap::plain(S::Start);
    if (std::holds_alternative<doc::Arc>(g.kind)) return doc::AssocSnap::plain(type == 1 ? S::End : S::Start);
    if (const auto* pl = std::get_if<doc::LwPolyline>(&g.kind)) {
        if (pl->vertices.empty()) return std::nullopt;
        std::size_t best = 0;
        for (std::size_t k = 1; k < pl->vertices.size(); ++k)
            if (total_less(p.dist(pl->vertices[k].p), p.dist(pl->vertices[best].p))) best = k;
        return doc::AssocSnap::vertex(best);
    }
    return std::nullopt;
}

std::optional<doc::AssocSnap> intersection(const doc::Drawing& d, const SnapRef& r) {
    if (!r.other || d.entity(*r.other) == nullptr) return std::nullopt;
    return doc::AssocSnap::intersection(*r.other);
}

std::optional<doc::AssocSnap> polyline_edge(const doc::Drawing& d, const doc::LwPolyline& pl, const SnapRef& r) {
    const auto n = static_cast<std::int64_t>(pl.vertices.size());
    const std::int64_t segments = pl.closed ? n : std::max<std::int64_t>(n - 1, 0);
    const std::int64_t e = *r.edge;
    switch (r.type) {
        case 1:
        case 13:
            if (e > segments) return std::nullopt;
            return doc::AssocSnap::vertex(static_cast<std::uint64_t>(r.type == 13 ? e - 1 : e % n));
        case 2: return doc::AssocSnap::plain(S::Mid);
        case 3:
        case 4: return doc::AssocSnap::plain(S::Center);
        case 6: return intersection(d, r);
        default: return std::nullopt;
    }
}

void set_assoc(doc::Drawing& d, doc::Handle h, std::vector<doc::DimAssoc> links) {
    (void)d.modify_entity(h, [&](doc::Entity& e) {
        if (auto* dim = doc::kind_if<doc::Dimension>(e.kind)) dim->assoc = std::move(links);
    });
}

}  // namespace

std::optional<doc::AssocSnap> infer_snap(const doc::Drawing& d, const doc::Entity& g, const SnapRef& r) {
    if (const auto* pl = std::get_if<doc::LwPolyline>(&g.kind); pl && r.edge) return polyline_edge(d, *pl, r);
    switch (r.type) {
        case 1:
        case 13: return endpoint(g, r.type, r.point);
        case 2: return doc::AssocSnap::plain(S::Mid);
        case 3:
        case 4: return doc::AssocSnap::plain(S::Center);
        case 5:
        case 10: {
            const auto c = circle_center(g);
            if (!c) return std::nullopt;
            return doc::AssocSnap::on_circle(std::atan2(r.point.y - c->y, r.point.x - c->x));
        }
        case 6: return intersection(d, r);
        default: return std::nullopt;
    }
}

std::vector<doc::DimAssoc> radial_links(const doc::Drawing& d, const doc::Dimension& dim, Tags tags) {
    for (Tags sub : sub_records(tags, "AcDbOsnapPointRef")) {
        const RecordView t(sub);
        const std::int64_t type = t.id(72, 0);
        if (type != 3 && type != 4) continue;
        const auto h = handle_of(t, 331);
        const doc::Entity* g = h ? d.entity(*h) : nullptr;
        const auto c = g ? circle_center(*g) : std::nullopt;
        if (!c) continue;
        if (dim.kind.kind() == K::Radius)
            return {doc::DimAssoc{"defpt", *h, doc::AssocSnap::plain(S::Center)},
                    doc::DimAssoc{"p15", *h, doc::AssocSnap::on_circle(angle_around(*c, dim.third_measured))}};
        return {doc::DimAssoc{"defpt", *h, doc::AssocSnap::on_circle(angle_around(*c, dim.defpt))},
                doc::DimAssoc{"p15", *h, doc::AssocSnap::on_circle(angle_around(*c, dim.third_measured))}};
    }
    return {};
}

void dimassoc(doc::Drawing& drawing, Tags tags) {
    std::size_t at = 0;
    while (at < tags.size() && !(tags[at].code == 100 && tags[at].text() == "AcDbDimAssoc")) ++at;
    if (at == tags.size()) return;
    const Tags rest = tags.subspan(at);
    const RecordView t(rest);
    const auto h = handle_of(t, 330);
    if (!h) return;
    const doc::Entity* e = drawing.entity(*h);
    const auto* dim = e ? doc::kind_if<doc::Dimension>(e->kind) : nullptr;
    if (dim == nullptr || !dim->assoc.empty()) return;
    const K kind = dim->kind.kind();
    if (kind == K::Radius || kind == K::Diameter) {
        std::vector<doc::DimAssoc> links = radial_links(drawing, *dim, rest);
        if (!links.empty()) set_assoc(drawing, *h, std::move(links));
        return;
    }
    const std::int64_t bits = t.id(90, 0);
    std::vector<std::string_view> names;
    const auto all = dxf_shared::assoc_point_names(kind);
    for (std::size_t k = 0; k < all.size(); ++k)
        if ((bits >> k) & 1) names.push_back(all[k]);
    const std::vector<Tags> subs = sub_records(rest, std::nullopt);
    std::vector<doc::DimAssoc> links;
    for (std::size_t k = 0; k < names.size() && k < subs.size(); ++k) {
        const RecordView s(subs[k]);
        const auto geo = handle_of(s, 331);
        if (!geo) continue;
        SnapRef ref;
        ref.other = handle_of(s, 332);
        ref.point = s.p(10).xy();
        const std::int64_t edge = s.id(91, 0);
        if (edge > 0 && s.has(73) && s.id(73, 0) == 2) ref.edge = edge;
        ref.type = s.id(72, 0);
        const doc::Entity* g = drawing.entity(*geo);
        if (g == nullptr) continue;
        if (auto snap = infer_snap(drawing, *g, ref)) links.push_back(doc::DimAssoc{std::string(names[k]), *geo, *snap});
    }
    if (!links.empty()) set_assoc(drawing, *h, std::move(links));
}

}  // namespace quorvane::io::dxf_read::dimassoc
