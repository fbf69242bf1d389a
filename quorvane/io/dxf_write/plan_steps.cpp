// The write plan from the block lists on: each step issues its handles in
// turn, so the order of the calls in `complete` is the order of the handles.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_cplx/tags.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/anno.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"
#include "quorvane/io/dxf_cplx/image.hpp"
#include "quorvane/io/dxf_layer_states.hpp"
#include "quorvane/io/dxf_cplx/mline.hpp"
#include "quorvane/io/dxf_write/plan.hpp"

namespace quorvane::io::dxf_write::plan {

namespace {

void user_blocks(WritePlan& plan, TagWriter& w, const doc::Drawing& drawing, const links::DimBlocks& dims) {
    for (const auto& [name, block] : drawing.blocks) {
        if (!block || dims.candidates.contains(ostrel::base::to_ascii_upper(name))) continue;
        plan.user_blocks.push_back(UserBlock{name, {}, block});
    }
    for (UserBlock& b : plan.user_blocks) b.record = w.handles.issue_hex();
}

void context(WritePlan& plan, ctx::WriteContext& c, const doc::Drawing& drawing, Version release, bool frozen_341) {
    c = ctx::WriteContext{};
    c.release = release;
    c.frozen_341 = frozen_341;
    c.paper_views = links::paper_views(drawing);
    for (const UserBlock& b : plan.user_blocks) c.blocks.emplace(ostrel::base::to_ascii_upper(b.name), b.record);
}

// Arrowhead names in the order their blocks are looked for: the styles' four
// names each, then arrowhead overrides of dimensions.
std::vector<std::string> arrow_candidates(const doc::Drawing& drawing, const std::vector<const doc::Entity*>& all) {
    std::vector<std::string> out;
    for (const doc::DimStyle& s : drawing.dim_styles) {
        out.insert(out.end(), {s.arrow_block, s.arrow_block1, s.arrow_block2, s.leader_arrow_block});
    }
    for (const doc::Entity* e : all) {
        const auto* dim = doc::kind_if<doc::Dimension>(e->kind);
        if (dim == nullptr) continue;
        for (const auto& [key, value] : dim->overrides.map()) {
            const std::optional<std::string_view> field = doc::DimStyle::field_name(key);
            if (!field || !(field->starts_with("arrowBlock") || *field == "leaderArrowBlock")) continue;
            const std::optional<nlohmann::json> canonical = dxf_ext::canonical(*field, value);
            if (canonical && canonical->is_string()) out.push_back(canonical->get<std::string>());
        }
    }
    return out;
}

void arrow_blocks(WritePlan& plan, TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing,
                  const std::vector<const doc::Entity*>& all) {
    // Generated arrowhead blocks by upper-case block name -> record handle.
    NameHandles generated;
    for (const std::string& candidate : arrow_candidates(drawing, all)) {
        const std::string_view trimmed = ostrel::base::trim_unicode(candidate);
        std::string key = ostrel::base::to_ascii_upper(trimmed);
        if (c.arrow_blocks.contains(key)) continue;
        if (const auto user = c.blocks.find(key); user != c.blocks.end()) {
            c.arrow_blocks.emplace(std::move(key), user->second);
            continue;
        }
        const auto named = dxf_ext::arrow_block_name(candidate);
        if (!named) continue;
        const std::string block_key = ostrel::base::to_ascii_upper(named->first);
        std::string handle;
        if (const auto it = generated.find(block_key); it != generated.end()) {
            handle = it->second;
        } else if (const auto user = c.blocks.find(block_key); user != c.blocks.end()) {
            handle = user->second;
        } else {
            handle = w.handles.issue_hex();
            generated.emplace(block_key, handle);
            plan.arrow_blocks.push_back(GenBlock{named->first, handle, links::arrow_block_entities(named->second)});
        }
        c.arrow_blocks.emplace(std::move(key), std::move(handle));
    }
}

// "*T" followed by the first number from `n` that no block of the drawing has.
std::string free_name(const doc::Drawing& drawing, std::string_view prefix, std::uint64_t& n) {
    std::string name = fmt::format("{}{}", prefix, n);
    while (drawing.block(name) != nullptr) {
        ++n;
        name = fmt::format("{}{}", prefix, n);
    }
    ++n;
    return name;
}

void table_blocks(WritePlan& plan, TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing,
                  const std::vector<const doc::Entity*>& all) {
    std::uint64_t n = 1;
    for (const doc::Entity* e : all) {
        if (!doc::kind_is<doc::Table>(e->kind) || c.table_blocks.contains(e->handle)) continue;
        std::string name = free_name(drawing, "*T", n);
        std::string record = w.handles.issue_hex();
        c.table_blocks.emplace(e->handle, ctx::TableBlock{name, record});
        plan.table_blocks.push_back(
            GenBlock{std::move(name), std::move(record), links::table_block_entities(drawing, *e)});
    }
}

void add_reactor(TagWriter& w, doc::Handle object, const std::string& reactor) {
    std::vector<std::string>& list = w.reactors[object];
    if (std::find(list.begin(), list.end(), reactor) == list.end()) list.push_back(reactor);
}

void associativity(TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing) {
    for (const doc::EntityStore* store : space_stores(drawing)) {
        for (const doc::Entity& e : *store) {
            if (!doc::kind_is<doc::Dimension>(e.kind)) continue;
            links::AssocRefs refs = links::std_assoc_refs(drawing, e);
            if (refs.refs.empty()) continue;
            ctx::AssocObj obj;
            obj.xdict = w.handles.issue_hex();
            obj.assoc = w.handles.issue_hex();
            obj.flags = refs.flags;
            for (const ctx::OsnapRef& ref : refs.refs) {
                if (ref.object != e.handle) add_reactor(w, ref.object, obj.assoc);
                if (ref.intersection && *ref.intersection != e.handle) add_reactor(w, *ref.intersection, obj.assoc);
            }
            obj.refs = std::move(refs.refs);
            c.assoc[e.handle] = std::move(obj);
        }
    }
}

template <class Style>
ctx::StylePairs style_pairs(TagWriter& w, const std::vector<Style>& styles) {
    ctx::StylePairs out;
    for (const Style& s : styles) out.emplace_back(s.name, w.handles.issue_hex());
    return out;
}

void styles(WritePlan& plan, TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing) {
    plan.objects.table_styles = drawing.table_styles;
    if (plan.objects.table_styles.empty()) plan.objects.table_styles.push_back(doc::TableStyle{});
    c.table_styles = style_pairs(w, plan.objects.table_styles);
    plan.objects.mleader_styles = drawing.mleader_styles;
    if (plan.objects.mleader_styles.empty()) plan.objects.mleader_styles.push_back(doc::MLeaderStyle{});
    c.mleader_styles = style_pairs(w, plan.objects.mleader_styles);
}

void own_entry(WritePlan& plan, TagWriter& w, std::string_view name, std::vector<std::string> texts) {
    plan.objects.own_entries.push_back(sections::OwnEntry{w.handles.issue_hex(), std::string(name), std::move(texts)});
}

void own_chunks(WritePlan& plan, TagWriter& w, std::string_view name, std::optional<std::vector<std::string>> chunks) {
    if (chunks) own_entry(plan, w, name, std::move(*chunks));
}

void own_entries(WritePlan& plan, TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing) {
    own_entry(plan, w, "QUORVANE_HANDSEED", {doc::Handle(drawing.handle_seed).hex()});
    if (const doc::HVal* style = drawing.header.get("CMLEADERSTYLE"); style && style->get_str()) {
        own_entry(plan, w, "QUORVANE_MLEADERSTYLE", {*style->get_str()});
    }
    if (std::string ucs = links::model_ucs_name(drawing); !ucs.empty()) {
        own_entry(plan, w, "QUORVANE_UCSNAME", {std::move(ucs)});
    }
    own_chunks(plan, w, "QUORVANE_CONSTRAINTS", links::constraint_chunks(drawing));

    const std::vector<bool> standard = dxf_layer_states::writable_as_standard_record(drawing.layer_states);
    c.layer_states = dxf_layer_states::Plan::make(standard, w.handles);
    const std::vector<doc::LayerState> own = dxf_layer_states::own(drawing.layer_states, standard);
    own_chunks(plan, w, "QUORVANE_LAYERSTATES", dxf_ext::layer_state_chunks(own));

    own_chunks(plan, w, "QUORVANE_PLOTSTYLES", dxf_ext::plot_style_chunks(drawing.plot_styles));
    own_chunks(plan, w, "QUORVANE_ANNOTATION", dxf_ext::anno_chunks(drawing));
}

bool usable(const doc::AnnoScale& s) {
    const double q = s.drawing_units / s.paper_units;
    return std::isfinite(s.paper_units) && s.paper_units > 0.0 && std::isfinite(s.drawing_units) &&
           s.drawing_units > 0.0 && std::isfinite(q) && q > 0.0;
}

void scales_and_plot_styles(WritePlan& plan, TagWriter& w, const doc::Drawing& drawing) {
    plan.objects.scale_dict = w.handles.issue_hex();
    for (const doc::AnnoScale& s : drawing.anno_scales) {
        if (usable(s)) plan.objects.scales.emplace_back(s, w.handles.issue_hex());
    }
    plan.objects.plot_style_dict = w.handles.issue_hex();
    for (std::string& name : plot_style_names(drawing)) {
        std::string handle = w.handles.issue_hex();
        w.plot_styles.emplace(ostrel::base::to_ascii_upper(name), handle);
        plan.objects.plot_style_names.emplace_back(std::move(name), std::move(handle));
    }
}

}  // namespace

void complete(WritePlan& plan, TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing, Version release, bool frozen_341) {
    for (sections::PaperLayout& p : plan.objects.paper_layouts) p.block_record = w.handles.issue_hex();
    const links::DimBlocks dims = links::dim_block_plan(drawing);
    user_blocks(plan, w, drawing, dims);
    context(plan, c, drawing, release, frozen_341);
    plan.dim_blocks = sections::dimension_block_definitions(w, c, drawing, dims);

    const std::vector<const doc::Entity*> all = whole_drawing(drawing);
    arrow_blocks(plan, w, c, drawing, all);
    table_blocks(plan, w, c, drawing, all);
    c.images = dxf_image::plan(all, w.handles);
    c.mline = dxf_mline::plan(drawing, all, w.handles);
    associativity(w, c, drawing);
    styles(plan, w, c, drawing);

    plan.objects.root = w.handles.issue_hex();
    plan.objects.group_dict = w.handles.issue_hex();
    plan.objects.layout_dict = w.handles.issue_hex();
    plan.objects.table_style_dict = w.handles.issue_hex();
    own_entries(plan, w, c, drawing);
    scales_and_plot_styles(plan, w, drawing);
    plan.objects.model_layout = w.handles.issue_hex();
    for (std::size_t k = 0; k < plan.objects.paper_layouts.size(); ++k) {
        plan.objects.paper_layout_handles.push_back(w.handles.issue_hex());
    }
    plan.objects.drawing = &drawing;
    plan.objects.context = &c;
}

}  // namespace quorvane::io::dxf_write::plan
