#include <limits>
#include <utility>

#include "quorvane/io/dxf_read/name_index.hpp"
#include "quorvane/io/dxf_read/sections.hpp"

namespace quorvane::io::dxf_read::document {

void bump(std::uint64_t& count) {
    if (count != std::numeric_limits<std::uint64_t>::max()) ++count;
}

void count_skipped(Skipped& counts, std::string_view name, std::uint64_t n) {
    if (n == 0) return;
    auto it = counts.find(name);
    if (it == counts.end()) it = counts.emplace(std::string(name), 0).first;
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - it->second;
    it->second += n < room ? n : room;
}

bool is_paper_block(std::string_view upper_name) { return upper_name.starts_with("*PAPER_SPACE"); }

LayerSet LayerSet::of(const doc::Drawing& d) {
    LayerSet set;
    for (const doc::Layer& l : d.layers) set.lower_.insert(fold(l.name));
    return set;
}

void LayerSet::ensure(doc::Drawing& d, std::string_view name) {
    if (!lower_.insert(fold(name)).second) return;
    d.layers.push_back(doc::Layer::make(std::string(name)));
}

std::optional<std::string> paper_layout(const std::optional<std::string>& owner, bool paper, const Rx& rx,
                                        const LayoutMap& layouts, std::string_view default_layout) {
    std::optional<std::string> block;
    if (owner) {
        if (auto it = rx.blocks.find(handle_key(*owner)); it != rx.blocks.end()) block = upper(it->second);
    }
    if (!block) return paper ? std::optional<std::string>{std::string(default_layout)} : std::nullopt;
    if (!paper && !is_paper_block(*block)) return std::nullopt;
    if (auto it = layouts.find(*block); it != layouts.end()) return it->second;
    return std::string(default_layout);
}

void place_entities(doc::Drawing& d, std::vector<EntityRecord> records, const Rx& rx, const LayoutMap& layouts,
                    std::string_view default_layout) {
    LayerSet layers = LayerSet::of(d);
    for (EntityRecord& r : records) {
        // Before placement: the layer is the file's even when the entity is lost.
        layers.ensure(d, r.entity->common.layer);
        const auto layout = paper_layout(r.owner, r.paper, rx, layouts, default_layout);
        if (!layout) {
            d.model.push_shared(std::move(r.entity));
            continue;
        }
        for (doc::Layout& l : d.layouts) {
            if (l.name != *layout) continue;
            l.paper.push_shared(std::move(r.entity));
            break;
        }
    }
}

}  // namespace quorvane::io::dxf_read::document
