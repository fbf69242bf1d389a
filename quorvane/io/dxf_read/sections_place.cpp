#include <algorithm>
#include <limits>
#include <utility>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_read/name_index.hpp"
#include "quorvane/io/dxf_read/sections.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"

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
    for (const doc::Layer& l : d.layers) set.lower_.insert(ostrel::base::to_ascii_lower(l.name));
    return set;
}

void LayerSet::ensure(doc::Drawing& d, std::string_view name) {
    if (last_ && *last_ == name) return;
    last_ = std::string(name);
    if (!lower_.insert(ostrel::base::to_ascii_lower(name)).second) return;
    d.layers.push_back(doc::Layer::make(std::string(name)));
}

std::optional<std::string> paper_layout(std::optional<std::string_view> owner, bool paper, const ReadContext& rx,
                                        const LayoutMap& layouts, std::string_view default_layout) {
    std::optional<std::string> block;
    if (owner) {
        if (auto it = rx.blocks.find(dxf_shared::key_form(*owner)); it != rx.blocks.end()) block = ostrel::base::to_ascii_upper(it->second);
    }
    if (!block) return paper ? std::optional<std::string>{std::string(default_layout)} : std::nullopt;
    if (!paper && !is_paper_block(*block)) return std::nullopt;
    if (auto it = layouts.find(*block); it != layouts.end()) return it->second;
    return std::string(default_layout);
}

void EntityRecords::push(std::shared_ptr<const doc::Entity> e, std::optional<std::string_view> owner, bool paper) {
    if (layers.empty() || layers.back() != e->common.layer) layers.push_back(e->common.layer);
    entities.push_back(std::move(e));
    if (!runs.empty() && runs.back().owner == owner && runs.back().paper == paper) {
        runs.back().end = entities.size();
        return;
    }
    runs.push_back(Run{entities.size(), owner, paper});
}

void EntityRecords::append(EntityRecords&& more) {
    if (empty()) {
        *this = std::move(more);
        return;
    }
    const std::size_t base = size();
    entities.reserve(base + more.size());
    for (auto& e : more.entities) entities.push_back(std::move(e));
    for (Run& r : more.runs) runs.push_back(Run{base + r.end, r.owner, r.paper});
    for (std::string& l : more.layers) layers.push_back(std::move(l));
}

const EntityRecords::Run& EntityRecords::run_of(std::size_t i) const {
    return *std::ranges::upper_bound(runs, i, std::less<>{}, &Run::end);
}

namespace {

constexpr std::size_t kModel = std::numeric_limits<std::size_t>::max();

// Where a stretch of entities goes: kModel or a layout's position (an
// entity of a layout the drawing lacks is dropped: the layouts' count).
std::size_t destination(const doc::Drawing& d, const EntityRecords::Run& run, const ReadContext& rx, const LayoutMap& layouts,
                        std::string_view default_layout) {
    const auto layout = paper_layout(run.owner, run.paper, rx, layouts, default_layout);
    if (!layout) return kModel;
    for (std::size_t i = 0; i < d.layouts.size(); ++i)
        if (d.layouts[i].name == *layout) return i;
    return d.layouts.size();
}

}  // namespace

void place_entities(doc::Drawing& d, EntityRecords records, const ReadContext& rx, const LayoutMap& layouts,
                    std::string_view default_layout) {
    // Before placement: the layer is the file's even when the entity is lost.
    LayerSet layers = LayerSet::of(d);
    for (const std::string& name : records.layers) layers.ensure(d, name);
    auto& es = records.entities;
    // Model space takes its entities in one batch, which the store indexes far
    // faster: they are gathered at the front of the list, in order.
    std::size_t model = 0;
    std::size_t i = 0;
    for (const EntityRecords::Run& run : records.runs) {
        const std::size_t to = destination(d, run, rx, layouts, default_layout);
        for (; i < run.end; ++i) {
            if (to == kModel) {
                if (model != i) es[model] = std::move(es[i]);
                ++model;
            } else if (to < d.layouts.size()) {
                d.layouts[to].paper.push_shared(std::move(es[i]));
            }
        }
    }
    d.model.reserve(model);
    d.model.push_all(std::span(es.data(), model));
}

}  // namespace quorvane::io::dxf_read::document
