// Paper-space layouts and draw order while a DXF file is read.
//
// The OBJECTS section is framed here: every object record goes to the object
// collection, and LAYOUT records are also taken apart into layout records.
// Once every section is read, the layout records become the drawing's
// layouts and tell which paper-space block belongs to which layout; once
// every entity is placed, the SORTENTSTABLE objects restore the order in
// which each space and block draws its entities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/page_setup.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/io/dxf_read/reader_state.hpp"

namespace quorvane::io::dxf_read {
struct ReadContext;
namespace objects {
struct Objects;
}
}  // namespace quorvane::io::dxf_read

namespace quorvane::io::dxf_read::document {

using Tags = std::span<const ostrel::dxf::Tag>;

// One LAYOUT object as the layouts are made from it.
struct LayoutRecord {
    std::string name;
    std::uint32_t tab_order = 0;
    // The paper-space block record it owns, as upper-case handle text.
    std::string block_record;
    doc::PageSetup page_setup;
    std::optional<geom::Bounds2> limits;

    bool operator==(const LayoutRecord&) const = default;
};

// One SORTENTSTABLE: the block record it orders and each entity's sort handle.
struct SortTable {
    // A hostile file cannot make one table grow past this.
    static constexpr std::size_t MAX_PAIRS = 1'000'000;

    std::string owner;  // upper-case handle text
    // (entity handle, sort handle), sorted by entity handle, one per entity.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sort_handles;

    // The entity's sort handle; none when the table does not list it.
    std::optional<std::uint64_t> sort_handle(std::uint64_t entity) const;

    bool operator==(const SortTable&) const = default;
};

// Paper-space block name (upper case) to layout name.
using LayoutMap = std::map<std::string, std::string, std::less<>>;

struct LayoutSetup {
    LayoutMap map;
    // The layout paper-space entities without a known owner go to.
    std::string default_layout;
};

// Hands every record of an OBJECTS section to the collection and appends a
// layout record for each LAYOUT.
void read_objects(Tags section, objects::Objects& objects, std::vector<LayoutRecord>& layouts);
// The layout record of one LAYOUT object's tags.
LayoutRecord layout_record(Tags tags);

// Makes the drawing's layouts (never none) and sets its active layout.
LayoutSetup setup_layouts(doc::Drawing& drawing, std::vector<LayoutRecord> records, const ReadContext& rx);

// None without the subclass marker, an owner or any pair.
std::optional<SortTable> sortents_table(Tags tags);

// Reorders model space, layouts and blocks; the last table of a target wins.
void apply_sortents(doc::Drawing& drawing, std::span<const SortTable> tables, const HandleNames& block_records,
                    const LayoutMap& layouts, std::string_view default_layout);

}  // namespace quorvane::io::dxf_read::document
