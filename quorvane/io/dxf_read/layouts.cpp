#include "quorvane/io/dxf_read/layouts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "ostrel/base/ascii.hpp"
#include "ostrel/dxf/slices.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/layouts_page.hpp"
#include "quorvane/io/dxf_read/objects.hpp"

namespace quorvane::io::dxf_read::document {

namespace {

using ostrel::dxf::Tag;

constexpr std::string_view PAPER_SPACE = "*PAPER_SPACE";
constexpr std::string_view MODEL_SPACE = "*MODEL_SPACE";

std::optional<geom::Bounds2> limits(Tags part) {
    const Tag* tags[] = {ostrel::dxf::first_tag(part, 10), ostrel::dxf::first_tag(part, 20), ostrel::dxf::first_tag(part, 11), ostrel::dxf::first_tag(part, 21)};
    double v[4];
    for (int k = 0; k < 4; ++k) {
        if (tags[k] == nullptr) return std::nullopt;
        v[k] = tags[k]->f64();
        if (!std::isfinite(v[k]) || std::fabs(v[k]) >= 1e12) return std::nullopt;
    }
    // The sheet every new drawing starts with: no limits of the file's own.
    if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 12.0 && v[3] == 9.0) return std::nullopt;
    geom::Bounds2 b;
    b.min = {v[0], v[1]};
    b.max = {v[2], v[3]};
    return b;
}

std::uint32_t tab_order(const Tag* t) {
    if (t == nullptr) return 0;
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(t->value.as_i64(), 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

LayoutRecord layout_record(Tags tags) {
    std::size_t split = tags.size();
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].code == 100 && tags[k].text() == "AcDbLayout") {
            split = k;
            break;
        }
    }
    const Tags plot = split < tags.size() ? tags.first(split) : Tags{};
    const Tags part = split < tags.size() ? tags.subspan(split) : tags;
    LayoutRecord r;
    for (const Tag& t : tags)
        if (t.code == 330) r.block_record = objects::handle_text(t);
    if (const Tag* name = ostrel::dxf::first_tag(part, 1)) r.name = name->str();
    r.tab_order = tab_order(ostrel::dxf::first_tag(part, 71));
    r.page_setup = layout_page_setup(plot, tags);
    r.limits = limits(part);
    return r;
}

void read_objects(Tags section, objects::Objects& objects, std::vector<LayoutRecord>& layouts) {
    for (const auto& record : ostrel::dxf::record_slices(section)) {
        objects.add(record.name, record.tags);
        if (record.name == "LAYOUT") layouts.push_back(layout_record(record.tags));
    }
}

LayoutSetup setup_layouts(doc::Drawing& drawing, std::vector<LayoutRecord> records, const ReadContext& rx) {
    std::stable_sort(records.begin(), records.end(),
                     [](const LayoutRecord& a, const LayoutRecord& b) { return a.tab_order < b.tab_order; });
    LayoutSetup setup;
    for (LayoutRecord& r : records) {
        if (ostrel::base::to_ascii_upper(r.name) == "MODEL") continue;
        doc::Layout layout = doc::Layout::make(r.name, r.tab_order);
        layout.page_setup = std::move(r.page_setup);
        layout.limits = r.limits;
        if (const auto it = rx.blocks.find(r.block_record); it != rx.blocks.end())
            setup.map.insert_or_assign(ostrel::base::to_ascii_upper(it->second), r.name);
        drawing.layouts.push_back(std::move(layout));
    }
    if (drawing.layouts.empty()) {
        drawing.layouts.push_back(doc::Layout::make("Layout1", 1));
        setup.map.insert_or_assign(std::string(PAPER_SPACE), "Layout1");
    }

    const auto paper = setup.map.find(PAPER_SPACE);
    const auto lowest = std::min_element(drawing.layouts.begin(), drawing.layouts.end(),
                                         [](const auto& a, const auto& b) { return a.tab_order < b.tab_order; });
    drawing.active_layout.reset();
    if (paper != setup.map.end() && paper->second != lowest->name) drawing.active_layout = paper->second;
    setup.default_layout = paper != setup.map.end() ? paper->second : drawing.layouts.front().name;
    return setup;
}

std::optional<SortTable> sortents_table(Tags tags) {
    std::optional<std::size_t> marker;
    for (std::size_t k = 0; k < tags.size() && !marker; ++k)
        if (tags[k].code == 100 && tags[k].text() == "AcDbSortentsTable") marker = k;
    if (!marker) return std::nullopt;
    const Tags body = tags.subspan(*marker + 1);
    const Tag* owner = ostrel::dxf::first_tag(body, 330);
    if (owner == nullptr) return std::nullopt;
    // A map while reading, for the replacement rule; a flat list once read,
    // since a file may hold many tables.
    std::map<std::uint64_t, std::uint64_t> pairs;
    std::optional<doc::Handle> pending;
    for (const Tag& t : body) {
        if (t.code == 331) {
            pending = doc::Handle::parse_hex(t.str());
        } else if (t.code == 5) {
            const auto sort = doc::Handle::parse_hex(t.str());
            if (pending && sort && pairs.size() < SortTable::MAX_PAIRS)
                pairs.insert_or_assign(pending->value, sort->value);
            pending.reset();
        }
    }
    if (pairs.empty()) return std::nullopt;
    SortTable table;
    table.owner = objects::handle_text(*owner);
    table.sort_handles.assign(pairs.begin(), pairs.end());
    return table;
}

std::optional<std::uint64_t> SortTable::sort_handle(std::uint64_t entity) const {
    const auto it = std::lower_bound(sort_handles.begin(), sort_handles.end(), entity,
                                     [](const auto& pair, std::uint64_t h) { return pair.first < h; });
    if (it == sort_handles.end() || it->first != entity) return std::nullopt;
    return it->second;
}

namespace {

// Where a table's entities live: model space, a layout or a block.
struct Target {
    enum Kind { Model, Layout, Block } kind = Model;
    std::string name;

    auto operator<=>(const Target&) const = default;
};

std::optional<Target> target_of(const SortTable& table, const HandleNames& block_records, const LayoutMap& layouts,
                                std::string_view default_layout) {
    const auto it = block_records.find(table.owner);
    if (it == block_records.end()) return std::nullopt;
    const std::string b = ostrel::base::to_ascii_upper(it->second);
    if (b.starts_with(PAPER_SPACE)) {
        const auto l = layouts.find(b);
        return Target{Target::Layout, l != layouts.end() ? l->second : std::string(default_layout)};
    }
    if (b == MODEL_SPACE) return Target{Target::Model, {}};
    return Target{Target::Block, it->second};
}

void sort(doc::EntityStore& store, const SortTable& table) {
    store.sort_by_key([&](const doc::Entity& e) {
        const std::uint64_t v = table.sort_handle(e.handle.value).value_or(e.handle.value);
        return std::pair{v == 0, v};
    });
}

doc::EntityStore* store_of(doc::Drawing& d, const Target& target) {
    switch (target.kind) {
        case Target::Model: return &d.model;
        case Target::Layout:
            for (auto& l : d.layouts)
                if (l.name == target.name) return &l.paper;
            return nullptr;
        case Target::Block: {
            const auto it = d.blocks.find(target.name);
            if (it == d.blocks.end()) return nullptr;
            return &make_mut(it->second).entities;
        }
    }
    return nullptr;
}

}  // namespace

void apply_sortents(doc::Drawing& drawing, std::span<const SortTable> tables, const HandleNames& block_records,
                    const LayoutMap& layouts, std::string_view default_layout) {
    std::map<Target, const SortTable*> last;
    for (const SortTable& t : tables)
        if (auto target = target_of(t, block_records, layouts, default_layout)) last[*target] = &t;
    for (const auto& [target, table] : last)
        if (doc::EntityStore* store = store_of(drawing, target)) sort(*store, *table);
}

}  // namespace quorvane::io::dxf_read::document
