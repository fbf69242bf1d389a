#include "quorvane/render/pipeline.hpp"

#include <algorithm>
#include <optional>

#include <tbb/parallel_for.h>

#include "quorvane/render/builder.hpp"
#include "quorvane/render/ctx.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/pen.hpp"
#include "quorvane/render/plotstyle.hpp"
#include "quorvane/render/viewports.hpp"

namespace quorvane::render::pipeline {

namespace {

void draw_sequential(Builder& b, std::span<const doc::Entity* const> entities, const Ctx& top, bool own_handles) {
    Ctx ctx = top;
    for (const doc::Entity* e : entities) {
        if (own_handles) ctx.handle = e->handle.value;
        draw::entity(b, ctx, *e);
    }
}

void join(DisplayList& into, std::vector<DisplayList>&& chunks) {
    std::size_t prims = 0, points = 0, tris = 0;
    for (const DisplayList& c : chunks) {
        prims += c.prims.size();
        points += c.points.size();
        tris += c.tri_points.size();
    }
    into.prims.reserve(into.prims.size() + prims);
    into.points.reserve(into.points.size() + points);
    into.tri_points.reserve(into.tri_points.size() + tris);
    for (DisplayList& c : chunks) display::append(into, std::move(c));
}

std::vector<const doc::Entity*> entities_of(const doc::EntityStore& store) {
    std::vector<const doc::Entity*> out;
    out.reserve(static_cast<std::size_t>(store.len()));
    for (const doc::Entity& e : store) out.push_back(&e);
    return out;
}

void draw_paper(Builder& b, const doc::Drawing& drawing, const doc::EntityStore& store) {
    std::size_t viewports = 0;
    Ctx ctx = Ctx::root(drawing, 0);
    for (const doc::Entity& e : store) {
        const auto* vp = doc::kind_if<doc::Viewport>(e.kind);
        if (vp == nullptr) {
            ctx.handle = e.handle.value;
            draw::entity(b, ctx, e);
            continue;
        }
        if (viewports++ >= MAX_VIEWPORTS) {
            // Left out, border and contents: the list says it is not whole.
            b.list.truncated = true;
            continue;
        }
        viewports::viewport(b, drawing, e, *vp);
        if (b.plotting) relink_viewport_texts(b.list);
    }
}

}  // namespace

bool draws_in_parallel(const Builder& b, std::size_t entities) {
    return !b.plotting && b.styler == nullptr && entities >= PARALLEL_THRESHOLD;
}

void draw_entities(Builder& b, std::span<const doc::Entity* const> entities, const Ctx& top, bool own_handles,
                   bool parallel) {
    if (!parallel) return draw_sequential(b, entities, top, own_handles);
    std::atomic<std::uint64_t> local{b.list.nested};
    std::atomic<std::uint64_t>& visits = b.entity_counter != nullptr ? *b.entity_counter : local;
    const std::size_t chunks = (entities.size() + CHUNK_SIZE - 1) / CHUNK_SIZE;
    std::vector<DisplayList> out(chunks);
    tbb::parallel_for(std::size_t{0}, chunks, [&](std::size_t i) {
        Builder chunk(*b.options, *b.point_budget);
        chunk.entity_counter = &visits;
        chunk.point_limit = b.point_limit;
        const std::size_t first = i * CHUNK_SIZE;
        draw_sequential(chunk, entities.subspan(first, std::min(CHUNK_SIZE, entities.size() - first)), top,
                        own_handles);
        out[i] = std::move(chunk.list);
    });
    join(b.list, std::move(out));
}

DisplayList build_entities(const doc::Drawing& drawing, std::span<const doc::Entity* const> entities,
                           const Options& options) {
    const bool points = std::any_of(entities.begin(), entities.end(),
                                    [](const doc::Entity* e) { return doc::kind_is<doc::Point>(e->kind); });
    const Options resolved = points ? with_point_view(drawing, doc::Space::model(), options) : options;
    std::atomic<std::uint64_t> budget{0};
    Builder b(resolved, budget);
    draw_sequential(b, entities, Ctx::root(drawing, 0), true);
    return std::move(b.list);
}

DisplayList build_entities(const doc::Drawing& drawing, const doc::Entity& entity, const Options& options) {
    const doc::Entity* one = &entity;
    return build_entities(drawing, std::span<const doc::Entity* const>(&one, 1), options);
}

DisplayList build_entities(const doc::Drawing& drawing, std::span<const doc::Entity> entities,
                           const Options& options) {
    std::vector<const doc::Entity*> refs;
    refs.reserve(entities.size());
    for (const doc::Entity& e : entities) refs.push_back(&e);
    return build_entities(drawing, std::span<const doc::Entity* const>(refs), options);
}

std::vector<DisplayList> build_parallel(std::span<const doc::Entity* const> entities, const Options& options,
                                        std::atomic<std::uint64_t>& point_budget, std::atomic<std::uint64_t>& nested,
                                        std::uint64_t point_limit, const doc::Drawing& drawing) {
    const std::size_t chunks = (entities.size() + CHUNK_SIZE - 1) / CHUNK_SIZE;
    std::vector<DisplayList> out(chunks);
    tbb::parallel_for(std::size_t{0}, chunks, [&](std::size_t i) {
        Builder b(options, point_budget);
        b.entity_counter = &nested;
        b.point_limit = point_limit;
        const std::size_t first = i * CHUNK_SIZE;
        draw_sequential(b, entities.subspan(first, std::min(CHUNK_SIZE, entities.size() - first)),
                        Ctx::root(drawing, 0), true);
        out[i] = std::move(b.list);
    });
    return out;
}

DisplayList build_model(const doc::Drawing& drawing, const Options& options, const SpaceBuild& how) {
    const std::vector<const doc::Entity*> entities = entities_of(drawing.model);
    std::atomic<std::uint64_t> budget{0};
    std::optional<plotstyle::Styler> styler;
    if (how.plot_styles) styler.emplace(drawing, how.plot_styles);
    Builder b(options, budget);
    b.point_limit = how.point_limit;
    b.plotting = how.plotting;
    if (styler) b.styler = &*styler;
    draw_entities(b, entities, Ctx::root(drawing, 0), true, how.parallel && draws_in_parallel(b, entities.size()));
    return std::move(b.list);
}

DisplayList build_space(const doc::Drawing& drawing, const doc::Space& space, const Options& options, bool plot) {
    const Options resolved = with_point_view(drawing, space, options);
    const auto table = style_table(drawing, space, resolved, plot);
    if (space.is_model()) return build_model(drawing, resolved, SpaceBuild{plot, table, true, POINT_LIMIT});
    std::atomic<std::uint64_t> budget{0};
    std::optional<plotstyle::Styler> styler;
    if (table) styler.emplace(drawing, table);
    Builder b(resolved, budget);
    b.plotting = plot;
    if (styler) b.styler = &*styler;
    b.list.sheet = paper::sheet(drawing, *space.layout);
    if (const doc::EntityStore* store = drawing.space(space)) draw_paper(b, drawing, *store);
    if (b.list.sheet) pen::apply(b.list, b.list.sheet->unit_mm);
    return std::move(b.list);
}

}  // namespace quorvane::render::pipeline
