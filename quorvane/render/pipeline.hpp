// Building display lists: a whole space (model space, or a layout sheet with
// its viewports), or a given set of entities. Model space with at least 512
// entities, when neither a plot style nor plotting asks for one builder, is
// drawn in parallel chunks of 256 entities on the work-stealing pool; chunk
// results are collected by index and joined in draw order, so a parallel
// build gives exactly the list a sequential one gives, unless the shared
// point budget runs out. Nothing here fails: a build that runs out of a
// budget returns what it made, marked `truncated`.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/plot_style.hpp"
#include "quorvane/render/display.hpp"
#include "quorvane/render/options.hpp"

namespace quorvane::render {
class Builder;
struct Ctx;
}

namespace quorvane::render::pipeline {

inline constexpr std::size_t PARALLEL_THRESHOLD = 512;
inline constexpr std::size_t CHUNK_SIZE = 256;
// Viewport entities of one layout that are looked at, its overall viewport included.
inline constexpr std::size_t MAX_VIEWPORTS = 256;

// The display list of a space: model space, or a layout's paper space with its
// sheet, its viewports' contents and its pens applied at the sheet's scale.
DisplayList build_space(const doc::Drawing& drawing, const doc::Space& space, const Options& options, bool plot);

// Entities drawn in the given order, each with its own handle on its
// primitives; never plotted, without plot styles and without a sheet.
DisplayList build_entities(const doc::Drawing& drawing, const doc::Entity& entity, const Options& options);
DisplayList build_entities(const doc::Drawing& drawing, std::span<const doc::Entity> entities, const Options& options);
DisplayList build_entities(const doc::Drawing& drawing, std::span<const doc::Entity* const> entities,
                           const Options& options);

// The options with the reference length of relative point sizes worked out
// from the space's extents when the point settings need it.
Options with_point_view(const doc::Drawing& drawing, const doc::Space& space, const Options& options);

// The plot style table of a build: the caller's, else for an ordinary build of
// a layout the table its page setup shows; none otherwise.
std::shared_ptr<const doc::plotstyle::PlotStyleTable> style_table(const doc::Drawing& drawing,
                                                                  const doc::Space& space, const Options& options,
                                                                  bool plot);

// Whether a set of entities is drawn in chunks: not plotted, no plot style, large enough.
bool draws_in_parallel(const Builder& b, std::size_t entities);
// Draws the entities into the builder in order with the context `top`, in
// parallel chunks when `parallel` is set, the chunks sharing the builder's
// counters. With `own_handles` each entity's primitives carry its handle,
// otherwise the context's.
void draw_entities(Builder& b, std::span<const doc::Entity* const> entities, const Ctx& top, bool own_handles,
                   bool parallel);

// One list per chunk of 256 entities, in chunk order.
std::vector<DisplayList> build_parallel(std::span<const doc::Entity* const> entities, const Options& options,
                                        std::atomic<std::uint64_t>& point_budget,
                                        std::atomic<std::uint64_t>& nested, std::uint64_t point_limit,
                                        const doc::Drawing& drawing);

struct SpaceBuild {
    bool plotting = false;
    // The plot style table in force, if any.
    std::shared_ptr<const doc::plotstyle::PlotStyleTable> plot_styles;
    // Draw in parallel when the rules allow it; off forces one builder.
    bool parallel = true;
    std::uint64_t point_limit = 64'000'000;
};

// The display list of model space with the options as given (no point view).
DisplayList build_model(const doc::Drawing& drawing, const Options& options, const SpaceBuild& how);

// After a viewport's contents were clipped into a plot build's list: moves the
// layer and text links carried in the handles of primitives from `first` on
// into `layers` and the texts, and clears those handles.
void relink_viewport_texts(DisplayList& list);

}  // namespace quorvane::render::pipeline
