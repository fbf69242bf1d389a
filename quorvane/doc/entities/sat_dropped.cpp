// Which kept solids a DXF save of release 2013 or later leaves out.
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/foreign.hpp"

namespace quorvane::doc {

namespace {

void count_dropped(const EntityStore& store, const std::set<Handle>& data_store,
                   std::map<std::string, std::uint64_t>& counts) {
    for (const Entity& e : store) {
        const auto* unknown = std::get_if<Unknown>(&e.kind);
        if (unknown == nullptr || !sat_text_acis(unknown->dxf_type, unknown->tags, e.handle, data_store)) continue;
        const std::string type = ostrel::base::to_ascii_upper(unknown->dxf_type);
        std::uint64_t& n = counts[type];
        if (n < std::numeric_limits<std::uint64_t>::max()) ++n;
    }
}

}  // namespace

std::map<std::string, std::uint64_t> sat_text_dropped(const Drawing& drawing) {
    const std::set<Handle> data_store = drawing.foreign->data_store_entities();
    std::map<std::string, std::uint64_t> counts;
    count_dropped(drawing.model, data_store, counts);
    for (const Layout& l : drawing.layouts) count_dropped(l.paper, data_store, counts);
    for (const auto& [name, block] : drawing.blocks) {
        // External references and their dependent blocks are written from their own files.
        if (block->xref_path || name.find('|') != std::string::npos) continue;
        count_dropped(block->entities, data_store, counts);
    }
    return counts;
}

}  // namespace quorvane::doc
