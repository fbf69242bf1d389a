// The reading context of one DXF read: what the stages of the reader hand to
// each other while the sections are walked in file order. The symbol tables
// fill the handle lookups and block-record settings that the block, entity
// and object stages read; the entity stage notes the paper-space views it met
// and did not keep; the block stage names the block being read. One context
// lives for one read and is dropped with it.
//
// The lookups the entity readers share with the whole-file reader live in
// `ReaderState`; the context is one, so it can be handed to them as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/entities/array.hpp"
#include "quorvane/doc/store/entity_arena.hpp"
#include "quorvane/io/dxf_read/hatch.hpp"
#include "quorvane/io/dxf_read/reader_state.hpp"

namespace quorvane::io::dxf_read {

// What a BLOCK_RECORD says about inserting its block.
struct BlockSettings {
    // The DXF insertion-units code, 0 (unitless) to 255.
    std::uint8_t units = 0;
    bool explodable = true;

    bool operator==(const BlockSettings&) const = default;
};

// A paper-space view the entity stage met and did not keep as an entity.
struct PaperView {
    // Owner handle text of the record; none when it had no owner group.
    std::optional<std::string> owner;
    bool paper = false;
    // The block definition being read; none in the ENTITIES section.
    std::optional<std::string> block;

    bool operator==(const PaperView&) const = default;
};

struct ReadContext : ReaderState {
    // UCS names by handle text in ASCII upper case.
    HandleNames ucs_names;
    // By block name in ASCII upper case.
    std::map<std::string, BlockSettings, std::less<>> block_settings;
    std::map<std::string, doc::ArrayParams, std::less<>> array_params;

    std::vector<PaperView> dropped_paper_views;
    // The block definition whose entities are being read; none outside BLOCKS.
    std::optional<std::string> current_block;
    // Where the entities of every section are built.
    doc::EntityArena arena;

    hatch::HatchBudget hatch_budget;
    // External-reference paths by block name in ASCII upper case, from the BLOCKS section.
    std::map<std::string, std::string, std::less<>> xref_paths;
};

}  // namespace quorvane::io::dxf_read
