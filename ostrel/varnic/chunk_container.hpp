// The document's finished objects, sorted into fixed groups by kind, and the assembly of
// those groups into one PDF file with consecutive object numbers, the information
// dictionary, the XMP packet, the catalog, the cross-reference table and the trailer.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/metadata.hpp"

namespace ostrel::varnic {

class SerializeContext;

struct Slot {
    Ref ref = 0;
    Chunk chunk;
};

class ChunkContainer {
public:
    explicit ChunkContainer(bool pretty);

    std::optional<Slot> page_tree, outline, page_label_tree, output_intents, struct_tree;
    std::optional<Chunk> struct_elements;
    Chunk page_labels, annotations, color_spaces, destinations, ext_g_states, resources, masks,
        fonts, shading_functions, patterns, pages, embedded_files, optional_content;
    std::vector<Chunk> font_streams, functions_and_masks, tiling_patterns, page_contents,
        spare, icc_profiles, x_objects;
    std::vector<std::expected<Chunk, VarnicError>> images;
    std::optional<Metadata> metadata;

    bool pretty() const { return pretty_; }
    Chunk new_chunk() const { return Chunk(pretty_); }

    struct Assembled {
        std::string bytes;
        Limits limits;
    };
    // Consumes the container's contents. Object numbers are final afterwards.
    std::expected<Assembled, VarnicError> finish(SerializeContext& ctx) &&;

private:
    template <class F>
    std::optional<VarnicError> visit(F&& f) const;
    bool pretty_ = false;
};

}  // namespace ostrel::varnic
