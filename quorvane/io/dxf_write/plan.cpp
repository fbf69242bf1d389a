#include "quorvane/io/dxf_write/plan.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/saturating_add.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::io::dxf_write {

namespace {

using ostrel::base::sat_add;

void note_handles(const doc::EntityStore& store, HandleFloor& floor, std::uint64_t& highest) {
    for (const doc::Entity& e : store) {
        floor.used.insert(e.handle.value);
        highest = std::max(highest, e.handle.value);
    }
}

// Plot-style names that stand for no named style.
bool is_inherited(std::string_view upper) { return upper == "BYBLOCK" || upper == "BYLAYER"; }

class PlotStyleList {
public:
    PlotStyleList() { add("Normal"); }

    void add(std::string_view name) {
        if (names_.size() >= MAX_NAMES) return;
        const std::string_view trimmed = ostrel::base::trim_unicode(name);
        if (trimmed.empty()) return;
        std::string upper = ostrel::base::to_ascii_upper(trimmed);
        if (is_inherited(upper) || !seen_.insert(std::move(upper)).second) return;
        names_.emplace_back(trimmed);
    }

    std::vector<std::string> take() { return std::move(names_); }

private:
    static constexpr std::size_t MAX_NAMES = 100'000;
    std::vector<std::string> names_;
    std::unordered_set<std::string> seen_;
};

bool named_plot_styles(const doc::Drawing& drawing) {
    return drawing.header.integer("PSTYLEMODE") == 0;
}

}  // namespace

HandleFloor entity_handles(const doc::Drawing& drawing) {
    HandleFloor floor;
    std::size_t count = drawing.model.len();
    for (const doc::Layout& layout : drawing.layouts) count += layout.paper.len();
    for (const auto& [name, block] : drawing.blocks) count += block ? block->entities.len() : 0;
    floor.used.reserve(count + 1);
    std::uint64_t highest = 0;
    note_handles(drawing.model, floor, highest);
    for (const doc::Layout& layout : drawing.layouts) note_handles(layout.paper, floor, highest);
    for (const auto& [name, block] : drawing.blocks) {
        if (block) note_handles(block->entities, floor, highest);
    }
    floor.used.insert(drawing.handle_seed);
    const std::uint64_t top = std::max(drawing.handle_seed, highest);
    floor.first = sat_add<std::uint64_t>(std::max<std::uint64_t>(sat_add<std::uint64_t>(top, 1), 256), 4096);
    return floor;
}

namespace plan {

std::vector<const doc::EntityStore*> space_stores(const doc::Drawing& drawing) {
    std::vector<const doc::EntityStore*> out;
    out.reserve(drawing.layouts.size() + 1);
    out.push_back(&drawing.model);
    for (const doc::Layout& layout : drawing.layouts) out.push_back(&layout.paper);
    return out;
}

std::vector<const doc::Entity*> whole_drawing(const doc::Drawing& drawing) {
    std::vector<const doc::Entity*> out;
    for (const doc::EntityStore* store : space_stores(drawing)) {
        for (const doc::Entity& e : *store) out.push_back(&e);
    }
    for (const auto& [name, block] : drawing.blocks) {
        if (!block) continue;
        for (const doc::Entity& e : block->entities) out.push_back(&e);
    }
    return out;
}

std::string paper_block_name(std::size_t index) {
    if (index == 0) return "*Paper_Space";
    return fmt::format("*Paper_Space{}", index - 1);
}

std::vector<std::string> plot_style_names(const doc::Drawing& drawing) {
    PlotStyleList list;
    for (const doc::Layer& layer : drawing.layers) list.add(layer.plot_style);
    if (named_plot_styles(drawing)) {
        for (const doc::LayerState& state : drawing.layer_states) {
            for (const doc::Layer& layer : state.layers) list.add(layer.plot_style);
        }
    }
    for (const doc::Entity* e : whole_drawing(drawing)) list.add(e->common.plot_style);
    return list.take();
}

WritePlan start(TagWriter& w, const doc::Drawing& drawing) {
    HandleFloor floor = entity_handles(drawing);
    w.handles = HandleIssuer{floor.first, std::move(floor.used)};
    w.reactors = links::hatch_reactors(drawing);

    WritePlan plan;
    const std::vector<const doc::Layout*> layouts = drawing.paper_space_layouts();
    for (std::size_t k = 0; k < layouts.size(); ++k) {
        plan.objects.paper_layouts.push_back(sections::PaperLayout{paper_block_name(k), {}, layouts[k]});
    }
    plan.objects.model_block_record = w.handles.issue_hex();
    return plan;
}

}  // namespace plan

}  // namespace quorvane::io::dxf_write
