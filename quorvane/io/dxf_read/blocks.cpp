#include "quorvane/io/dxf_read/blocks.hpp"

#include <array>
#include <memory>
#include <utility>

#include "ostrel/base/ascii.hpp"
#include "ostrel/dxf/slices.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"

namespace quorvane::io::dxf_read::document {

namespace {

using ostrel::dxf::RecordRef;

constexpr std::array<std::string_view, 20> kArrowNames{
    "_CLOSEDFILLED", "_CLOSEDBLANK", "_CLOSED", "_DOT",      "_DOTSMALL",    "_DOTBLANK",   "_OBLIQUE",
    "_ARCHTICK",     "_OPEN",        "_OPEN90", "_OPEN30",   "_ORIGIN",      "_ORIGIN2",    "_SMALL",
    "_BOXFILLED",    "_BOXBLANK",    "_DATUMFILLED", "_DATUMBLANK", "_INTEGRAL", "_NONE"};

bool standard_arrow_name(std::string_view upper_name) {
    for (std::string_view n : kArrowNames)
        if (n == upper_name) return true;
    return false;
}

std::string name_of(const RecordView& t) { return t.s(2).value_or(std::string{}); }

void note_xrefs(std::span<const RecordRef> records, ReadContext& rx) {
    for (const RecordRef& r : records) {
        if (ostrel::base::to_ascii_upper(r.name) != "BLOCK") continue;
        const RecordView t(r.tags);
        if ((t.id(70, 0) & 4) == 0) continue;
        rx.xref_paths[ostrel::base::to_ascii_upper(name_of(t))] = t.s(1).value_or(std::string{});
    }
}

BlockRecord head(const RecordView& t) {
    BlockRecord b;
    b.name = name_of(t);
    b.base = t.p(10);
    b.description = t.s(4);
    b.flags = static_cast<std::uint8_t>(t.id(70, 0) & 12);
    return b;
}

// The records after a BLOCK up to its ENDBLK, or to the end of the section.
std::size_t contents_end(std::span<const RecordRef> records, std::size_t from) {
    while (from < records.size() && ostrel::base::to_ascii_upper(records[from].name) != "ENDBLK") ++from;
    return from;
}

void into_model(doc::Drawing& d, LayerSet& layers, EntityRecords& entities) {
    for (auto& e : entities.entities) {
        layers.ensure(d, e->common.layer);
        d.model.push_shared(std::move(e));
    }
}

void into_layout(doc::Drawing& d, const std::string& upper_name, EntityRecords& entities,
                 const LayoutMap& layouts, std::string_view default_layout) {
    const auto it = layouts.find(upper_name);
    const std::string_view target = it != layouts.end() ? std::string_view{it->second} : default_layout;
    for (doc::Layout& l : d.layouts) {
        if (l.name != target) continue;
        for (auto& e : entities.entities) l.paper.push_shared(std::move(e));
        return;
    }
}

void define(doc::Drawing& d, BlockRecord& b, const std::string& upper_name, ReadContext& rx) {
    doc::Block block = doc::Block::make(b.name);
    block.base_point = b.base;
    block.description = b.description.value_or(std::string{});
    const auto path = rx.xref_paths.find(upper_name);
    if ((b.flags & 4) != 0) {
        block.xref_path = path != rx.xref_paths.end() ? path->second : std::string{};
        block.overlay = (b.flags & 8) != 0;
    } else {
        for (auto& e : b.entities.entities) block.entities.push_shared(std::move(e));
    }
    if (path != rx.xref_paths.end()) rx.xref_paths.erase(path);
    if (auto s = rx.block_settings.find(upper_name); s != rx.block_settings.end()) {
        block.units = s->second.units;
        block.explodable = s->second.explodable;
    }
    if (auto a = rx.array_params.find(upper_name); a != rx.array_params.end()) {
        doc::ArrayParams params = a->second;
        // Parameters that no longer fit the block's items would rebuild a different array.
        if (params.sync_names(block.entities))
            block.array_data = std::make_shared<const doc::AssocArrayData>(doc::AssocArrayData{std::move(params)});
    }
    d.blocks.insert_or_assign(b.name, std::make_shared<const doc::Block>(std::move(block)));
}

}  // namespace

std::vector<BlockRecord> read_blocks(std::span<const ostrel::dxf::Tag> section, doc::Drawing& d, ReadContext& rx,
                                     std::uint64_t& table_budget, Skipped& skipped) {
    const auto records = ostrel::dxf::record_slices(section);
    note_xrefs(records, rx);
    std::vector<BlockRecord> out;
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < records.size();) {
        const std::string name = ostrel::base::to_ascii_upper(records[i].name);
        if (name != "BLOCK") {
            if (name != "ENDBLK") bump(count);
            ++i;
            continue;
        }
        BlockRecord b = head(RecordView(records[i].tags));
        const std::size_t end = contents_end(records, i + 1);
        rx.current_block = ostrel::base::to_ascii_upper(b.name);
        b.entities = parse_entities(std::span(records).subspan(i + 1, end - i - 1), d, rx, count, table_budget);
        rx.current_block.reset();
        out.push_back(std::move(b));
        i = end + 1;
    }
    count_skipped(skipped, "BLOCKS", count);
    return out;
}

bool regenerated_arrowhead(const BlockRecord& block, const ReadContext& rx, const ArrowKinds& generated) {
    const std::string u = ostrel::base::to_ascii_upper(block.name);
    if (!standard_arrow_name(u) || rx.referenced_blocks.contains(u)) return false;
    const auto arrow = dxf_ext::arrow_block_name(block.name);
    if (!arrow || !generated) return false;
    const auto kinds = generated(arrow->second);
    if (!kinds || kinds->size() != block.entities.size()) return false;
    for (std::size_t k = 0; k < kinds->size(); ++k)
        if (!((*kinds)[k] == block.entities.entities[k]->kind)) return false;
    return true;
}

void place_blocks(doc::Drawing& d, std::vector<BlockRecord> blocks, ReadContext& rx, const LayoutMap& layouts,
                  std::string_view default_layout) {
    LayerSet layers = LayerSet::of(d);
    const ArrowKinds arrows = generated_arrowheads();
    for (BlockRecord& b : blocks) {
        const std::string u = ostrel::base::to_ascii_upper(b.name);
        if (u == "*MODEL_SPACE") {
            into_model(d, layers, b.entities);
        } else if (is_paper_block(u)) {
            into_layout(d, u, b.entities, layouts, default_layout);
        } else if (rx.table_blocks.contains(u) || regenerated_arrowhead(b, rx, arrows)) {
            continue;
        } else {
            define(d, b, u, rx);
        }
    }
}

}  // namespace quorvane::io::dxf_read::document
