#include <algorithm>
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
    if (last_ && *last_ == name) return;
    last_ = std::string(name);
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

namespace {

constexpr std::size_t kModel = std::numeric_limits<std::size_t>::max();

// Where each entity goes: kModel or a layout's position. Entities of one owner
// come in runs, so the last answer is asked first.
ostrel::dxf::BigVector<std::size_t> destinations(const doc::Drawing& d, const EntityRecords& records, const Rx& rx,
                                                 const LayoutMap& layouts, std::string_view default_layout) {
    ostrel::dxf::BigVector<std::size_t> out;
    out.reserve(records.size());
    const EntityRecord* last = nullptr;
    for (const EntityRecord& r : records) {
        if (last != nullptr && last->owner == r.owner && last->paper == r.paper) {
            out.push_back(out.back());
            continue;
        }
        last = &r;
        const auto layout = paper_layout(r.owner, r.paper, rx, layouts, default_layout);
        std::size_t to = kModel;
        if (layout) {
            // An entity of a layout the drawing lacks is dropped, as before.
            to = d.layouts.size();
            for (std::size_t i = 0; i < d.layouts.size(); ++i)
                if (d.layouts[i].name == *layout) {
                    to = i;
                    break;
                }
        }
        out.push_back(to);
    }
    return out;
}

}  // namespace

void place_entities(doc::Drawing& d, EntityRecords records, const Rx& rx, const LayoutMap& layouts,
                    std::string_view default_layout) {
    LayerSet layers = LayerSet::of(d);
    const ostrel::dxf::BigVector<std::size_t> to = destinations(d, records, rx, layouts, default_layout);
    // Model space takes its entities in one batch, which the store indexes far faster.
    ostrel::dxf::BigVector<std::shared_ptr<const doc::Entity>> model;
    model.reserve(static_cast<std::size_t>(std::ranges::count(to, kModel)));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EntityRecord& r = records[i];
        // Before placement: the layer is the file's even when the entity is lost.
        layers.ensure(d, r.entity->common.layer);
        if (to[i] == kModel) {
            model.push_back(std::move(r.entity));
        } else if (to[i] < d.layouts.size()) {
            d.layouts[to[i]].paper.push_shared(std::move(r.entity));
        }
    }
    d.model.reserve(model.size());
    d.model.push_all(model);
}

}  // namespace quorvane::io::dxf_read::document
