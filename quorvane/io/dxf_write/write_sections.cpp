#include "quorvane/io/dxf_write/write_sections.hpp"

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/array.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_write/objects.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "quorvane/io/dxf_write/write_links.hpp"

namespace quorvane::io::dxf_write::sections {

namespace {

// What a BLOCK record says about its kind of block.
struct BlockHead {
    std::string_view name;
    std::string_view record;
    std::int64_t flags = 0;
    geom::Vec3 base;
    std::string_view description;
    bool paper = false;
};

void block_begin(TagWriter& w, const BlockHead& b) {
    w.s(0, "BLOCK");
    w.s(5, w.handles.issue_hex());
    w.s(330, b.record);
    w.s(100, "AcDbEntity");
    if (b.paper) w.i(67, 1);
    w.s(8, "0");
    w.s(100, "AcDbBlockBegin");
    w.s(2, b.name);
    w.i(70, b.flags);
    w.p(10, b.base);
    w.s(3, b.name);
    w.s(1, "");
    if (!b.description.empty()) w.s(4, b.description);
}

void block_end(TagWriter& w, const BlockHead& b) {
    w.s(0, "ENDBLK");
    w.s(5, w.handles.issue_hex());
    w.s(330, b.record);
    w.s(100, "AcDbEntity");
    if (b.paper) w.i(67, 1);
    w.s(8, "0");
    w.s(100, "AcDbBlockEnd");
}

void record(TagWriter& w, std::string_view handle, std::string_view table, std::string_view name, std::string_view layout) {
    w.s(0, "BLOCK_RECORD");
    w.s(5, handle);
    w.s(330, table);
    w.s(100, "AcDbSymbolTableRecord");
    w.s(100, "AcDbBlockTableRecord");
    w.s(2, name);
    w.s(340, layout);
}

void write_all(TagWriter& w, const doc::Drawing& drawing, std::span<const doc::Entity* const> entities,
               std::string_view owner, bool paper, const ctx::WriteContext& c) {
    for (const doc::Entity* e : entities) links::entity(w, drawing, *e, owner, paper, c);
}

void write_store(TagWriter& w, const doc::Drawing& drawing, const doc::EntityStore& store, std::string_view owner,
                 const ctx::WriteContext& c) {
    for (const doc::Entity& e : store) links::entity(w, drawing, e, owner, false, c);
}

void generated(TagWriter& w, const doc::Drawing& drawing, const std::vector<plan::GenBlock>& blocks, std::int64_t flags,
               const ctx::WriteContext& c) {
    for (const plan::GenBlock& b : blocks) {
        const BlockHead head{b.name, b.record, flags, {}, {}, false};
        block_begin(w, head);
        for (const doc::Entity& e : b.entities) links::entity(w, drawing, e, b.record, false, c);
        block_end(w, head);
    }
}

std::string_view acadver(Version v) {
    switch (v) {
        case Version::R2000: return "AC1015";
        case Version::R2004: return "AC1018";
        case Version::R2007: return "AC1021";
        case Version::R2010: return "AC1024";
        case Version::R2013: return "AC1027";
        case Version::R2018: return "AC1032";
    }
    return "AC1032";
}

bool usable_extents(const geom::Bounds2& b) {
    // A comparison with NaN is false, which leaves such extents out too.
    return b.max.x >= b.min.x && b.max.y >= b.min.y;
}

}  // namespace

std::size_t header_section(TagWriter& w, const doc::Drawing& drawing, const geom::Bounds2& extents, Version release) {
    w.s(0, "SECTION");
    w.s(2, "HEADER");
    w.s(9, "$ACADVER");
    w.s(1, acadver(release));
    w.s(9, "$DWGCODEPAGE");
    w.s(3, links::code_page(drawing, release));
    if (usable_extents(extents)) {
        w.s(9, "$EXTMIN");
        w.p(10, geom::Vec3{extents.min.x, extents.min.y, 0.0});
        w.s(9, "$EXTMAX");
        w.p(10, geom::Vec3{extents.max.x, extents.max.y, 0.0});
    }
    links::header_vars(w, drawing);
    w.s(9, "$HANDSEED");
    const std::size_t at = w.tags.size();
    w.s(5, "0");
    w.s(0, "ENDSEC");
    return at;
}

void block_record_table(TagWriter& w, const plan::WritePlan& plan) {
    const sections::ObjectsPlan& o = plan.objects;
    const std::size_t count = 1 + o.paper_layouts.size() + plan.user_blocks.size() + plan.dim_blocks.size() +
                              plan.arrow_blocks.size() + plan.table_blocks.size();
    const std::string table = links::table_head_x(w, "BLOCK_RECORD", count, std::nullopt);
    record(w, o.model_block_record, table, "*Model_Space", o.model_layout);
    for (std::size_t k = 0; k < o.paper_layouts.size(); ++k) {
        const std::string layout = k < o.paper_layout_handles.size() ? o.paper_layout_handles[k] : std::string("0");
        record(w, o.paper_layouts[k].block_record, table, o.paper_layouts[k].block_name, layout);
    }
    for (const plan::UserBlock& b : plan.user_blocks) {
        record(w, b.record, table, b.name, "0");
        w.i(70, b.block->units);
        w.i(280, b.block->explodable ? 1 : 0);
        if (b.block->array_data) {
            w.s(1001, "QUORVANE");
            objects::append(w, dxf_ext::array_xdata_text(record::write_text(b.block->array_data->params)));
        }
    }
    for (const auto* list : {&plan.dim_blocks, &plan.arrow_blocks, &plan.table_blocks}) {
        for (const plan::GenBlock& b : *list) record(w, b.record, table, b.name, "0");
    }
    w.s(0, "ENDTAB");
    w.s(0, "ENDSEC");
}

void number_generated(TagWriter& w, plan::WritePlan& plan) {
    for (auto* list : {&plan.dim_blocks, &plan.arrow_blocks, &plan.table_blocks}) {
        for (plan::GenBlock& b : *list) {
            for (doc::Entity& e : b.entities) {
                if (e.handle.value == 0) e.handle = doc::Handle(w.handles.issue());
            }
        }
    }
}

void blocks_section(TagWriter& w, const doc::Drawing& drawing, plan::WritePlan& plan, const ctx::WriteContext& c) {
    const sections::ObjectsPlan& o = plan.objects;
    w.s(0, "SECTION");
    w.s(2, "BLOCKS");
    const BlockHead model{"*Model_Space", o.model_block_record, 0, {}, {}, false};
    block_begin(w, model);
    block_end(w, model);
    for (std::size_t k = 0; k < o.paper_layouts.size(); ++k) {
        const sections::PaperLayout& p = o.paper_layouts[k];
        const BlockHead head{p.block_name, p.block_record, 0, {}, {}, true};
        block_begin(w, head);
        if (k > 0) write_all(w, drawing, layout::sheet_first(p.layout->paper), p.block_record, false, c);
        block_end(w, head);
    }
    for (const plan::UserBlock& b : plan.user_blocks) {
        const BlockHead head{b.name, b.record, b.block->anonymous ? 1 : 0, b.block->base_point, b.block->description,
                             false};
        block_begin(w, head);
        write_store(w, drawing, b.block->entities, b.record, c);
        block_end(w, head);
    }
    number_generated(w, plan);
    generated(w, drawing, plan.dim_blocks, 1, c);
    generated(w, drawing, plan.arrow_blocks, 0, c);
    generated(w, drawing, plan.table_blocks, 1, c);
    w.s(0, "ENDSEC");
}

void entities_section(TagWriter& w, const doc::Drawing& drawing, const plan::WritePlan& plan, const ctx::WriteContext& c) {
    const sections::ObjectsPlan& o = plan.objects;
    w.s(0, "SECTION");
    w.s(2, "ENTITIES");
    write_store(w, drawing, drawing.model, o.model_block_record, c);
    if (!o.paper_layouts.empty()) {
        const sections::PaperLayout& first = o.paper_layouts.front();
        write_all(w, drawing, layout::sheet_first(first.layout->paper), first.block_record, true, c);
    }
    w.s(0, "ENDSEC");
}

void copy_tag(TagList& out, const Tag& tag) {
    switch (tag.value.kind()) {
        case ostrel::dxf::ValueKind::Str: out.push_str(tag.code, tag.value.text()); break;
        case ostrel::dxf::ValueKind::Binary: out.push_binary(tag.code, tag.value.text()); break;
        default: out.push(tag); break;
    }
}

void rebuild(TagList& tags, const TagEdit& edit) {
    TagList out;
    out.reserve(tags.size());
    for (const Tag& t : tags) {
        if (!edit(t, out)) copy_tag(out, t);
    }
    tags = std::move(out);
}

}  // namespace quorvane::io::dxf_write::sections
