#include "quorvane/render/viewports.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/base/saturating_add.hpp"
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/store/extents.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/paper.hpp"
#include "quorvane/render/pen.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/plotstyle.hpp"
#include "quorvane/render/props.hpp"

namespace quorvane::render::viewports {

namespace {

using geom::Vec2;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool positive(double v) { return std::isfinite(v) && v > 0.0; }

double side(double lo, double hi) {
    const double d = hi - lo;
    return std::isfinite(d) ? d : std::numeric_limits<double>::max();
}

// The overall viewport, an invisible or hidden one, and one on a frozen layer show nothing.
bool shows(const doc::Drawing& d, const doc::Entity& e, const doc::Viewport& vp) {
    if (vp.id == 1 || !e.common.visible || d.hidden.contains(e.handle)) return false;
    const doc::Layer* layer = d.layer(e.common.layer);
    return layer == nullptr || !layer->frozen;
}

bool usable(const doc::Viewport& vp) {
    return positive(vp.width) && positive(vp.height) && positive(vp.view_height) && finite(vp.center.xy()) &&
           finite(vp.view_center) && positive(vp.height / vp.view_height);
}

// The model window of the paper rectangle, grown by 5% of its larger side.
geom::Bounds2 cull_rect(const doc::Viewport& vp, const geom::Bounds2& r) {
    geom::Bounds2 box;
    for (Vec2 p : {r.min, Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}}) box.extend(vp.paper_to_model(p));
    if (box.is_empty()) return box;
    const double grow = 0.05 * std::max(side(box.min.x, box.max.x), side(box.min.y, box.max.y));
    return {{box.min.x - grow, box.min.y - grow}, {box.max.x + grow, box.max.y + grow}};
}

bool passes(const doc::Drawing& d, const doc::Entity& e, const geom::Bounds2& cull) {
    const std::size_t k = e.kind.index();
    if (k == doc::EntityKind::ViewportKind) return false;
    if (k == doc::EntityKind::RayKind || k == doc::EntityKind::XLineKind) return true;
    const geom::Bounds2 b = doc::extents::entity_bounds(d, e);
    if (b.is_empty()) return true;
    return !cull.is_empty() && b.min.x <= cull.max.x && b.max.x >= cull.min.x && b.min.y <= cull.max.y &&
           b.max.y >= cull.min.y;
}

// Moves the texts of the contents into the layout list, each primitive's
// handle carrying the link that the pipeline turns back into an index.
void hand_over_texts(DisplayList& contents, DisplayList& list) {
    for (PlotText& t : contents.texts) {
        if (t.prim >= contents.prims.size() || list.texts.size() >= TEXT_LINK_LOST) continue;
        contents.prims[t.prim].owner |= (static_cast<std::uint64_t>(list.texts.size()) + 1) << 32;
        t.prim = TEXT_UNLINKED;
        list.texts.push_back(std::move(t));
    }
    contents.texts.clear();
}

}  // namespace

std::optional<clip::PolyClip> viewport_clip(const doc::Drawing& d, doc::Handle handle, const doc::Viewport& vp) {
    if (!vp.clip || *vp.clip == handle) return std::nullopt;
    const doc::Entity* boundary = d.model.get(*vp.clip);
    for (std::size_t i = 0; boundary == nullptr && i < d.layouts.size(); ++i) boundary = d.layouts[i].paper.get(*vp.clip);
    if (boundary == nullptr) return std::nullopt;
    const auto polygon = clip::boundary_polygon(boundary->kind);
    if (!polygon) return std::nullopt;
    return clip::PolyClip::make(*polygon);
}

void viewport(Builder& b, const doc::Drawing& d, const doc::Entity& e, const doc::Viewport& vp) {
    if (!shows(d, e, vp)) return;
    const std::optional<clip::PolyClip> region = viewport_clip(d, e.handle, vp);
    if (!region) draw::entity(b, Ctx::root(d, e.handle.value), e);
    if (b.options->skip_viewport && *b.options->skip_viewport == e.handle.value) return;
    const double mm = paper::unit_mm_of(d, e.handle);
    if (region) return contents(b, d, vp, region->bounds(), ContentClip::inside(*region), mm);
    if (!positive(vp.width) || !positive(vp.height) || !finite(vp.center.xy())) return;
    const Vec2 c = vp.center.xy(), h{vp.width / 2, vp.height / 2};
    const geom::Bounds2 rect{c - h, c + h};
    contents(b, d, vp, rect, ContentClip::inside_rect(rect), mm);
}

void contents(Builder& b, const doc::Drawing& d, const doc::Viewport& vp, const geom::Bounds2& paper_rect,
              const ContentClip& clip, double mm_per_unit) {
    if (b.list.nested >= MAX_NESTED) {
        b.list.truncated = true;
        return;
    }
    if (!vp.on || !usable(vp)) return;
    const geom::Bounds2 cull = cull_rect(vp, paper_rect);
    const double scale = vp.height / vp.view_height;
    std::atomic<std::uint64_t> visits{b.list.nested};
    Builder nested(*b.options, *b.point_budget);
    nested.point_limit = b.point_limit;
    nested.styler = b.styler;
    nested.plotting = b.plotting;
    nested.entity_counter = &visits;

    std::vector<LayerColor> colors;
    for (const doc::LayerColor& lc : vp.layer_colors) colors.emplace_back(lc.layer, lc.color);
    Ctx ctx = Ctx::root(d, 0);
    ctx.xform = vp.model_to_paper_matrix();
    ctx.frozen = vp.frozen_layers;
    ctx.layer_colors = colors;
    ctx.lt_scale = props::header_i64(d, "PSLTSCALE").value_or(1) != 0 ? 1.0 / scale : 1.0;

    std::vector<const doc::Entity*> shown;
    for (const doc::Entity& e : d.model) {
        if (passes(d, e, cull)) shown.push_back(&e);
    }
    pipeline::draw_entities(nested, shown, ctx, false,
                            pipeline::draws_in_parallel(nested, static_cast<std::size_t>(d.model.len())));

    hand_over_texts(nested.list, b.list);
    pen::apply(nested.list, mm_per_unit);
    b.list.nested = ostrel::base::sat_add<std::uint64_t>(b.list.nested, nested.list.nested);
    b.list.truncated = b.list.truncated || nested.list.truncated;
    for (const DPrim& p : nested.list.prims) clip_prim(b, nested.list, p, clip);
}

DisplayList viewport_content(const doc::Drawing& d, const doc::Space& space, doc::Handle handle,
                             const geom::Bounds2& rect, const pipeline::Options& options) {
    const doc::EntityStore* store = d.space(space);
    const doc::Entity* e = store != nullptr ? store->get(handle) : nullptr;
    const doc::Viewport* vp = e != nullptr ? doc::kind_if<doc::Viewport>(e->kind) : nullptr;
    const bool rect_ok = std::isfinite(rect.min.x) && std::isfinite(rect.min.y) && std::isfinite(rect.max.x) &&
                         std::isfinite(rect.max.y) && !rect.is_empty();
    if (vp == nullptr || !shows(d, *e, *vp) || !rect_ok) return {};
    const pipeline::Options resolved = pipeline::with_point_view(d, space, options);
    const auto table = pipeline::style_table(d, space, resolved, false);
    std::optional<plotstyle::Styler> styler;
    if (table) styler.emplace(d, table);
    std::atomic<std::uint64_t> budget{0};
    Builder b(resolved, budget);
    if (styler) b.styler = &*styler;
    contents(b, d, *vp, rect, ContentClip::inside_rect(rect), paper::unit_mm_of(d, handle));
    return std::move(b.list);
}

}  // namespace quorvane::render::viewports
