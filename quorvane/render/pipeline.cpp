#include "quorvane/render/pipeline.hpp"

#include <optional>

#include <tbb/parallel_for.h>

#include "quorvane/render/builder.hpp"
#include "quorvane/render/ctx.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/plotstyle.hpp"

namespace quorvane::render::pipeline {

namespace {

void draw_all(Builder& b, const doc::Drawing& drawing, std::span<const doc::Entity* const> entities) {
    Ctx ctx = Ctx::root(drawing, 0);
    for (const doc::Entity* e : entities) {
        ctx.handle = e->handle.value;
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

}  // namespace

DisplayList build_entities(const doc::Drawing& drawing, const doc::Entity& entity, const Options& options) {
    std::atomic<std::uint64_t> budget{0};
    Builder b(options, budget);
    draw::entity(b, Ctx::root(drawing, entity.handle.value), entity);
    return std::move(b.list);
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
        draw_all(b, drawing, entities.subspan(first, std::min(CHUNK_SIZE, entities.size() - first)));
        out[i] = std::move(b.list);
    });
    return out;
}

DisplayList build_model(const doc::Drawing& drawing, const Options& options, const SpaceBuild& how) {
    std::vector<const doc::Entity*> entities;
    entities.reserve(static_cast<std::size_t>(drawing.model.len()));
    for (const doc::Entity& e : drawing.model) entities.push_back(&e);
    std::atomic<std::uint64_t> budget{0}, nested{0};
    std::optional<plotstyle::Styler> styler;
    if (how.plot_styles) styler.emplace(drawing, how.plot_styles);
    if (how.parallel && !styler && !how.plotting && entities.size() >= PARALLEL_THRESHOLD) {
        DisplayList out;
        join(out, build_parallel(entities, options, budget, nested, how.point_limit, drawing));
        return out;
    }
    Builder b(options, budget);
    b.point_limit = how.point_limit;
    b.plotting = how.plotting;
    if (styler) b.styler = &*styler;
    draw_all(b, drawing, entities);
    return std::move(b.list);
}

}  // namespace quorvane::render::pipeline
