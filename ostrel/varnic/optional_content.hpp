// The document's optional content groups (the layers a viewer can show and hide).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ostrel/varnic/chunk.hpp"

namespace ostrel::varnic {

using OcgId = std::uint32_t;

struct OptionalContent {
    struct Group {
        Ref ref = 0;
        bool visible = true;
    };
    std::vector<Group> groups;
    bool show_layers_panel = false;
    std::optional<std::uint64_t> unbalanced_at;  // location of the first unbalanced stream

    void write_catalog_entries(Chunk& catalog, const std::vector<Ref>& map) const;
};

}  // namespace ostrel::varnic
