#include "quorvane/io/dxf_read/read.hpp"

#include <new>
#include <utility>

#include "ostrel/dxf/reader.hpp"
#include "quorvane/io/dxf_clip/clip.hpp"
#include "quorvane/io/dxf_cplx/image.hpp"
#include "quorvane/io/dxf_cplx/mline.hpp"
#include "quorvane/io/dxf_raw/read.hpp"
#include "quorvane/io/dxf_read/blocks.hpp"
#include "quorvane/io/dxf_read/extras.hpp"
#include "quorvane/io/dxf_read/layouts.hpp"
#include "quorvane/io/dxf_read/linked_columns.hpp"
#include "quorvane/io/dxf_read/objects.hpp"
#include "quorvane/io/dxf_read/tables.hpp"

namespace quorvane::io::dxf_read {

namespace {

using namespace document;

// What the section stages hand on to the steps after them.
struct Stages {
    Stages(doc::Drawing& drawing, ReadContext& context, Skipped& counts) : d(drawing), rx(context), skipped(counts) {}

    doc::Drawing& d;
    ReadContext& rx;
    Skipped& skipped;
    std::uint64_t table_budget = kTableCells;
    std::vector<BlockRecord> blocks;
    EntityRecords entities;
    std::vector<LayoutRecord> layouts;
    objects::Objects objects;
};

void section_stage(Stages& s, const ostrel::dxf::SectionRef& section) {
    if (section.name == "HEADER") {
        read_header(section.tags, s.d.header);
    } else if (section.name == "TABLES") {
        tables::tables(section.tags, s.d, s.rx);
    } else if (section.name == "BLOCKS") {
        auto read = read_blocks(section.tags, s.d, s.rx, s.table_budget, s.skipped);
        for (BlockRecord& b : read) s.blocks.push_back(std::move(b));
    } else if (section.name == "OBJECTS") {
        read_objects(section.tags, s.objects, s.layouts);
    } else if (section.name == "ENTITIES") {
        std::uint64_t count = 0;
        s.entities.append(parse_entity_section(section.tags, s.d, s.rx, count, s.table_budget));
        count_skipped(s.skipped, "ENTITIES", count);
    }
}

doc::Drawing bare() {
    doc::Drawing d = doc::Drawing::bare();
    d.header = doc::Header::imperial();
    d.layouts.clear();
    // A file that does not say its units is unitless, not in inches.
    d.header.set("INSUNITS", doc::HVal::integer(0));
    return d;
}

void default_layer(doc::Drawing& d) {
    for (const doc::Layer& l : d.layers)
        if (l.name == "0") return;
    d.layers.insert(d.layers.begin(), doc::Layer{});
}

std::expected<DxfRead, IoError> read_whole(std::span<const std::byte> bytes) {
    auto tags = ostrel::dxf::parse_with_limit(bytes, ostrel::dxf::max_tags());
    if (!tags) return std::unexpected(IoError{tags.error().message()});
    const auto sections = ostrel::dxf::section_slices(*tags);
    if (sections.empty()) return std::unexpected(IoError{"no sections found"});

    DxfRead out{bare(), {}, {}};
    doc::Drawing& d = out.drawing;
    ReadContext rx;
    rx.plot_styles = entities::plot_style_names(sections);
    count_skipped(out.skipped, "(no section)", prescan(*tags, sections, d));

    Stages s{d, rx, out.skipped};
    for (const auto& section : sections) section_stage(s, section);
    const std::optional<std::string> own_seed = s.objects.xrecord_text("QUORVANE_HANDSEED");

    const LayoutSetup setup = setup_layouts(d, std::move(s.layouts), rx);
    place_blocks(d, std::move(s.blocks), rx, setup.map, setup.default_layout);
    place_entities(d, std::move(s.entities), rx, setup.map, setup.default_layout);
    renumber_viewports(d, rx, setup.map, setup.default_layout);
    apply_sortents(d, s.objects.sort_tables, rx.blocks, setup.map, setup.default_layout);
    s.objects.apply(d, rx);
    dxf_image::resolve(sections, d);
    dxf_mline::resolve(sections, d);
    seed_from_file(d, own_seed);
    default_layer(d);
    dxf_raw::read(sections, d);
    linked_columns::join(d);
    dxf_clip::read(d);

    if (auto w = hatch_warning(rx.hatch_budget.coarse)) out.warnings.push_back(std::move(*w));
    // The drawing keeps what the read had to say as well, for whoever holds it later.
    d.warnings.insert(d.warnings.end(), out.warnings.begin(), out.warnings.end());
    d.skipped = out.skipped;
    d.taken_handles.clear();
    return out;
}

}  // namespace

std::expected<DxfRead, IoError> read_budgeted(std::span<const std::byte> bytes) {
    // The tag codec turns a failed allocation into its own error; the stages
    // after it allocate as they build, so the same holds at this boundary.
    try {
        return read_whole(bytes);
    } catch (const std::bad_alloc&) {
        return std::unexpected(IoError::out_of_memory());
    }
}

}  // namespace quorvane::io::dxf_read
