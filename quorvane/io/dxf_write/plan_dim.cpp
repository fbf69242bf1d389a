// The blocks written for the dimensions of model space and the layouts.
#include <fmt/format.h>

#include "quorvane/io/dxf_write/plan.hpp"

namespace quorvane::io::dxf_write::sections {

namespace {

// "*D" followed by the first number from `n` that no block of the drawing has;
// `n` then stands one past it.
std::string free_dim_name(const doc::Drawing& drawing, std::uint64_t& n) {
    std::string name = fmt::format("*D{}", n);
    while (drawing.block(name) != nullptr) {
        ++n;
        name = fmt::format("*D{}", n);
    }
    ++n;
    return name;
}

std::vector<doc::Entity> copies(const doc::EntityStore& store) {
    std::vector<doc::Entity> out;
    out.reserve(store.len());
    for (const doc::Entity& e : store) out.push_back(e);
    return out;
}

}  // namespace

std::vector<plan::GenBlock> dimension_block_definitions(TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing,
                                                        const links::DimBlocks& dims) {
    std::vector<plan::GenBlock> out;
    std::uint64_t n = 1;
    for (const doc::EntityStore* store : plan::space_stores(drawing)) {
        for (const doc::Entity& e : *store) {
            if (!doc::kind_is<doc::Dimension>(e.kind)) continue;
            plan::GenBlock block;
            const auto reused = dims.reuse.find(e.handle);
            if (reused != dims.reuse.end() && reused->second) {
                const doc::Block& stored = *reused->second;
                block.name = stored.name;
                block.entities =
                    stored.entities.empty() ? links::dim_block_entities(drawing, e) : copies(stored.entities);
            } else {
                block.entities = links::dim_block_entities(drawing, e);
                block.name = free_dim_name(drawing, n);
            }
            block.record = w.handles.issue_hex();
            c.dim_blocks[e.handle] = block.name;
            out.push_back(std::move(block));
        }
    }
    return out;
}

}  // namespace quorvane::io::dxf_write::sections
