#include "quorvane/io/dxf_read/blocks.hpp"
#include "quorvane/io/dxf_shared/arrow_blocks.hpp"

namespace quorvane::io::dxf_read::document {

// What the writer would generate under a standard arrowhead name, as kinds.
ArrowKinds generated_arrowheads() {
    return [](std::uint8_t kind) -> std::optional<std::vector<doc::EntityKind>> {
        std::vector<doc::EntityKind> kinds;
        for (doc::Entity& e : dxf_shared::arrow_blocks::arrow_block_entities(kind)) kinds.push_back(std::move(e.kind));
        return kinds;
    };
}

}  // namespace quorvane::io::dxf_read::document
