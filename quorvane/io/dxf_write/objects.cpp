#include "quorvane/io/dxf_write/objects.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ostrel/base/utf8.hpp"
#include "quorvane/base/check.hpp"
#include "quorvane/io/dxf_cplx/image.hpp"
#include "quorvane/io/dxf_cplx/mline.hpp"
#include "quorvane/io/dxf_write/assoc_objects.hpp"
#include "quorvane/io/dxf_write/layout_objects.hpp"
#include "quorvane/io/dxf_write/style_objects.hpp"

namespace quorvane::io::dxf_write::sections {

namespace objects {

void append(TagWriter& w, std::span<const Tag> tags) {
    for (const Tag& t : tags) {
        if (t.value.is_text()) {
            w.tags.push_str(t.code, t.text());
        } else {
            w.tags.push(t);
        }
    }
}

void head(TagWriter& w, std::string_view type, std::string_view handle, std::string_view reactor, std::string_view owner) {
    w.s(0, type);
    w.s(5, handle);
    if (!reactor.empty()) {
        const std::string items[] = {std::string(reactor)};
        w.group("ACAD_REACTORS", 330, items);
    }
    w.s(330, owner);
}

std::unordered_set<std::string> written_handles(const TagWriter& w, const std::unordered_set<std::string>& wanted) {
    std::unordered_set<std::string> out;
    if (wanted.empty()) return out;
    for (const Tag& t : w.tags) {
        if (t.code != 5) continue;
        std::string text = t.str();
        if (wanted.contains(text)) out.insert(std::move(text));
    }
    return out;
}

bool unit_scale(double paper_units, double drawing_units) {
    double r = 1.0;
    if (std::isfinite(paper_units) && std::isfinite(drawing_units) && paper_units > 0.0 && drawing_units > 0.0) {
        const double q = drawing_units / paper_units;
        if (std::isfinite(q) && q > 0.0) r = q;
    }
    return std::max(r, 1.0) * 1e-9 >= std::abs(r - 1.0);
}

}  // namespace objects

namespace {

using objects::head;

struct PlannedGroup {
    const doc::Group* group;
    std::string handle;
};

void dictionary_body(TagWriter& w, bool hard_owner) {
    w.s(100, "AcDbDictionary");
    if (hard_owner) w.i(280, 1);
    w.i(281, 1);
}

void entry(TagWriter& w, std::string_view key, std::string_view handle) {
    w.s(3, key);
    w.s(350, handle);
}

void root_dictionary(TagWriter& w, const ObjectsPlan& plan, std::string_view mleader_dict) {
    const ctx::WriteContext& c = *plan.context;
    head(w, "DICTIONARY", plan.root, "", "0");
    dictionary_body(w, false);
    entry(w, "ACAD_GROUP", plan.group_dict);
    if (!c.images.defs.empty()) {
        entry(w, "ACAD_IMAGE_DICT", c.images.dictionary);
        entry(w, "ACAD_IMAGE_VARS", c.images.variables);
    }
    entry(w, "ACAD_LAYOUT", plan.layout_dict);
    entry(w, "ACAD_MLEADERSTYLE", mleader_dict);
    entry(w, "ACAD_MLINESTYLE", c.mline.dictionary);
    entry(w, "ACAD_PLOTSTYLENAME", plan.plot_style_dict);
    entry(w, "ACAD_TABLESTYLE", plan.table_style_dict);
    for (const OwnEntry& e : plan.own_entries) entry(w, e.name, e.handle);
    entry(w, "ACAD_SCALELIST", plan.scale_dict);
}

void groups(TagWriter& w, const ObjectsPlan& plan, const std::vector<PlannedGroup>& list,
            const std::unordered_set<std::string>& written) {
    head(w, "DICTIONARY", plan.group_dict, "", plan.root);
    dictionary_body(w, false);
    for (const PlannedGroup& g : list) entry(w, g.group->name, g.handle);
    for (const PlannedGroup& g : list) {
        head(w, "GROUP", g.handle, plan.group_dict, plan.group_dict);
        w.s(100, "AcDbGroup");
        w.s(300, g.group->description);
        w.i(70, g.group->name.starts_with('*') ? 1 : 0);
        w.i(71, g.group->selectable ? 1 : 0);
        for (const doc::Handle member : g.group->members) {
            // Only members whose record is in the file: a GROUP must not point
            // at an entity that was not written.
            std::string text = fmt::format("{:X}", member.value);
            if (written.contains(text)) w.s(340, text);
        }
    }
}

void plot_style_names(TagWriter& w, const ObjectsPlan& plan) {
    head(w, "ACDBDICTIONARYWDFLT", plan.plot_style_dict, plan.root, plan.root);
    dictionary_body(w, false);
    for (const auto& [name, handle] : plan.plot_style_names) entry(w, name, handle);
    w.s(100, "AcDbDictionaryWithDefault");
    w.s(340, plan.plot_style_names.empty() ? std::string_view{} : plan.plot_style_names.front().second);
    for (const auto& [name, handle] : plan.plot_style_names) {
        head(w, "ACDBPLACEHOLDER", handle, plan.plot_style_dict, plan.plot_style_dict);
    }
}

void own_entries(TagWriter& w, const ObjectsPlan& plan) {
    for (const OwnEntry& e : plan.own_entries) {
        head(w, "XRECORD", e.handle, plan.root, plan.root);
        w.s(100, "AcDbXrecord");
        w.i(280, 1);
        for (const std::string& text : e.texts) w.s(1, text);
    }
}

void scales(TagWriter& w, const ObjectsPlan& plan) {
    head(w, "DICTIONARY", plan.scale_dict, plan.root, plan.root);
    dictionary_body(w, false);
    for (std::size_t k = 0; k < plan.scales.size(); ++k) entry(w, fmt::format("S{}", k), plan.scales[k].second);
    for (const auto& [scale, handle] : plan.scales) {
        head(w, "SCALE", handle, plan.scale_dict, plan.scale_dict);
        w.s(100, "AcDbScale");
        w.i(70, 0);
        w.s(300, ostrel::base::utf8_prefix_bytes(scale.name, 255));
        w.r(140, scale.paper_units);
        w.r(141, scale.drawing_units);
        w.i(290, objects::unit_scale(scale.paper_units, scale.drawing_units) ? 1 : 0);
    }
}

std::string_view paper_handle(const ObjectsPlan& plan, std::size_t k) {
    return k < plan.paper_layout_handles.size() ? std::string_view{plan.paper_layout_handles[k]} : std::string_view{};
}

void layouts(TagWriter& w, const ObjectsPlan& plan) {
    head(w, "DICTIONARY", plan.layout_dict, "", plan.root);
    dictionary_body(w, false);
    entry(w, "Model", plan.model_layout);
    for (std::size_t k = 0; k < plan.paper_layouts.size(); ++k) {
        entry(w, plan.paper_layouts[k].layout->name, paper_handle(plan, k));
    }

    doc::PageSetup model_setup;
    model_setup.plot_area = "extents";
    LayoutEntry model;
    model.handle = plan.model_layout;
    model.name = "Model";
    model.block_record = plan.model_block_record;
    model.page_setup = &model_setup;
    model.tab_order = 0;
    layout_obj(w, *plan.drawing, plan.layout_dict, model);

    for (std::size_t k = 0; k < plan.paper_layouts.size(); ++k) {
        const doc::Layout& layout = *plan.paper_layouts[k].layout;
        LayoutEntry e;
        e.handle = std::string(paper_handle(plan, k));
        e.name = layout.name;
        e.block_record = plan.paper_layouts[k].block_record;
        e.page_setup = &layout.page_setup;
        e.tab_order = std::max<std::uint32_t>(layout.tab_order, 1);
        e.limits = layout.limits;
        e.ucs = layout.current_ucs;
        if (layout.paper_view) e.paper_view = PaperView{layout.paper_view->center, layout.paper_view->height};
        if (const auto& p = layout.page_setup.stored_paper)
            e.stored_paper = StoredPaper{p->width, p->height, p->rotation};
        layout_obj(w, *plan.drawing, plan.layout_dict, e);
    }
}

}  // namespace

void write_objects(TagWriter& w, const ObjectsPlan& plan) {
    QV_CHECK(plan.drawing != nullptr && plan.context != nullptr, "objects plan without drawing or context");
    for (const PaperLayout& p : plan.paper_layouts) QV_CHECK(p.layout != nullptr, "paper layout without its layout");
    const doc::Drawing& drawing = *plan.drawing;
    const ctx::WriteContext& c = *plan.context;

    std::vector<PlannedGroup> group_list;
    std::unordered_set<std::string> members;
    for (const doc::Group& g : drawing.groups) {
        if (g.name.empty()) continue;
        group_list.push_back({&g, w.handles.issue_hex()});
        for (const doc::Handle m : g.members) members.insert(fmt::format("{:X}", m.value));
    }
    const std::unordered_set<std::string> written = objects::written_handles(w, members);
    const std::string mleader_dict = w.handles.issue_hex();

    w.s(0, "SECTION");
    w.s(2, "OBJECTS");
    root_dictionary(w, plan, mleader_dict);
    groups(w, plan, group_list, written);
    styles::write_mleader_styles(w, plan, mleader_dict);
    objects::append(w, dxf_mline::objects(c.mline, plan.root));
    styles::write_table_styles(w, plan);
    plot_style_names(w, plan);
    own_entries(w, plan);
    scales(w, plan);
    assoc_objects::write_layer_states(w, drawing, c);
    assoc_objects::write_dim_assoc(w, c);
    layouts(w, plan);
    objects::append(w, dxf_image::objects(c.images, plan.root));
    w.s(0, "ENDSEC");
}

}  // namespace quorvane::io::dxf_write::sections
