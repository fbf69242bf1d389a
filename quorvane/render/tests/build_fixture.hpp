// One builder over a bare drawing, as the drawing tests of the renderer need it.
#pragma once

#include <atomic>
#include <cstdint>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/builder.hpp"

namespace quorvane::render::testing {

struct BuildFixture {
    doc::Drawing drawing = doc::Drawing::bare();
    pipeline::Options options;
    std::atomic<std::uint64_t> budget{0};
    Builder b{options, budget};
    Ctx ctx = Ctx::root(drawing, 0x2A);
    Ink ink;
};

}  // namespace quorvane::render::testing
