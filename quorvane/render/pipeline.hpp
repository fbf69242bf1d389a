// Building display lists: one entity alone (for picking), and a whole model
// space, in parallel chunks of 256 entities on the work-stealing pool when it
// holds at least 512 entities and neither a plot style nor plotting asks for
// one builder. Chunk results are collected by index and joined in draw
// order, so a parallel build gives exactly the list a sequential one gives,
// unless the shared point budget runs out.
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

namespace quorvane::render::pipeline {

inline constexpr std::size_t PARALLEL_THRESHOLD = 512;
inline constexpr std::size_t CHUNK_SIZE = 256;

// One entity with no plot style and no paper context, its handle on every primitive.
DisplayList build_entities(const doc::Drawing& drawing, const doc::Entity& entity, const Options& options);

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

// The display list of model space.
DisplayList build_model(const doc::Drawing& drawing, const Options& options, const SpaceBuild& how);

}  // namespace quorvane::render::pipeline
