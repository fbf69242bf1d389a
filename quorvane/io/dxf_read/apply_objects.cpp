#include "quorvane/io/dxf_read/apply_objects.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/anno.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/dimassoc.hpp"
#include "quorvane/io/dxf_read/name_index.hpp"
#include "quorvane/io/dxf_read/object_layer_states.hpp"
#include "quorvane/io/dxf_read/object_styles.hpp"

namespace quorvane::io::dxf_read::objects {

namespace {

using ostrel::dxf::Tag;

void set_paper_view(doc::Layout& layout, geom::Vec2 center, double height) {
    layout.paper_view = doc::PaperView{center, height};
}

std::optional<std::string> trimmed_entry(const Objects& o, std::string_view name) {
    auto text = o.xrecord_text(name);
    if (!text) return std::nullopt;
    return std::string(ostrel::base::trim_ascii(*text));
}

void wipeout_frame(const Objects& o, doc::Drawing& d) {
    if (o.wipeout_frame) d.header.set("WIPEOUTFRAME", doc::HVal::integer(*o.wipeout_frame));
}

void current_mleader_style(const Objects& o, doc::Drawing& d) {
    const auto name = trimmed_entry(o, "QUORVANE_MLEADERSTYLE");
    if (name && !name->empty()) d.header.set("CMLEADERSTYLE", doc::HVal::str(*name));
}

void constraints(const Objects& o, doc::Drawing& d) {
    const auto text = o.xrecord_text("QUORVANE_CONSTRAINTS");
    if (!text) return;
    auto parsed = dxf_ext::parse_constraints(*text);
    if (!parsed) return;
    d.constraints = std::move(parsed->constraints);
    d.parametric = std::move(parsed->parametric);
}

void plot_styles(const Objects& o, doc::Drawing& d) {
    const auto text = o.xrecord_text("QUORVANE_PLOTSTYLES");
    if (!text) return;
    if (auto tables = dxf_ext::parse_plot_styles(*text)) d.plot_styles = std::move(*tables);
}

void dim_assocs(const Objects& o, doc::Drawing& d) {
    for (const Tags& tags : o.dim_assocs) dimassoc::dimassoc(d, tags);
}

const geom::Vec3* header_point(const doc::Drawing& d, std::string_view name) {
    const doc::HVal* v = d.header.get(name);
    return v != nullptr ? v->get_point() : nullptr;
}

bool finite(const geom::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool is_world(const LayoutUcs& u) {
    return u.origin.len() <= 1e-12 && (u.x_axis - geom::Vec3{1.0, 0.0, 0.0}).len() <= 1e-12 &&
           (u.y_axis - geom::Vec3{0.0, 1.0, 0.0}).len() <= 1e-12;
}

// The drawing's UCS records by folded name, every position kept in list
// order, so that a frame test can go on to the next record of a name.
using UcsIndex = std::map<std::string, std::vector<std::size_t>, std::less<>>;

UcsIndex ucs_index(const doc::Drawing& d) {
    UcsIndex index;
    for (std::size_t k = 0; k < d.ucs.size(); ++k) index[ostrel::base::to_ascii_lower(d.ucs[k].name)].push_back(k);
    return index;
}

// As `named_ucs` over the whole list, through the index.
const doc::Ucs* find_ucs(const doc::Drawing& d, const UcsIndex& index, std::string_view name, const LayoutUcs& u) {
    const auto it = index.find(ostrel::base::to_ascii_lower(ostrel::base::trim_ascii(name)));
    if (it == index.end()) return nullptr;
    for (const std::size_t k : it->second) {
        const std::span<const doc::Ucs> one{&d.ucs[k], 1};
        if (const doc::Ucs* found = dxf_ext::named_ucs(one, name, u.origin, u.x_axis, u.y_axis)) return found;
    }
    return nullptr;
}

std::vector<doc::Handle> members(Tags tags, const HandleSpaces& spaces) {
    std::vector<doc::Handle> out;
    for (const Tag& t : tags) {
        if (out.size() >= MAX_ITEMS) break;
        if (t.code != 340) continue;
        const auto h = doc::Handle::parse_hex(t.str());
        if (h && spaces.held(*h)) out.push_back(*h);
    }
    return out;
}

doc::Group group_of(std::string name, Tags tags, const HandleSpaces& spaces) {
    doc::Group g;
    g.name = std::move(name);
    g.members = members(tags, spaces);
    const RecordView t{tags};
    g.description = t.s(300).value_or(std::string{});
    const auto selectable = t.i(71);
    g.selectable = !selectable || *selectable != 0;
    return g;
}

}  // namespace

HandleSpaces::HandleSpaces(const doc::Drawing& drawing) {
    const auto names = exact_names(drawing.layouts);
    const auto add = [&](const doc::EntityStore& store, std::size_t slot) {
        for (const doc::Handle h : store.handles()) spaces_.emplace_back(h.value, slot);
    };
    add(drawing.model, 0);
    for (const doc::Layout& l : drawing.layouts) add(l.paper, 1 + names.find(l.name)->second);
    std::stable_sort(spaces_.begin(), spaces_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool HandleSpaces::held(doc::Handle h) const {
    const auto it = std::lower_bound(spaces_.begin(), spaces_.end(), h.value,
                                     [](const auto& e, std::uint64_t v) { return e.first < v; });
    return it != spaces_.end() && it->first == h.value;
}

doc::EntityStore* HandleSpaces::store_of(doc::Drawing& drawing, doc::Handle h) const {
    const auto it = std::lower_bound(spaces_.begin(), spaces_.end(), h.value,
                                     [](const auto& e, std::uint64_t v) { return e.first < v; });
    if (it == spaces_.end() || it->first != h.value) return nullptr;
    if (it->second == 0) return &drawing.model;
    const std::size_t layout = it->second - 1;
    return layout < drawing.layouts.size() ? &drawing.layouts[layout].paper : nullptr;
}

void current_ucs_name(const Objects& o, doc::Drawing& d) {
    std::string name;
    bool from_header = false;
    if (const doc::HVal* v = d.header.get("UCSNAME"); v != nullptr && v->get_str() != nullptr) {
        name = std::string(ostrel::base::trim_ascii(*v->get_str()));
        from_header = !name.empty();
    }
    if (!from_header) name = trimmed_entry(o, "QUORVANE_UCSNAME").value_or(std::string{});

    const geom::Vec3* origin = header_point(d, "UCSORG");
    const geom::Vec3* x_axis = header_point(d, "UCSXDIR");
    const geom::Vec3* y_axis = header_point(d, "UCSYDIR");
    if (origin != nullptr && x_axis != nullptr && y_axis != nullptr) {
        if (const doc::Ucs* u = dxf_ext::named_ucs(d.ucs, name, *origin, *x_axis, *y_axis)) {
            d.header.set("UCSNAME", doc::HVal::str(u->name));
            return;
        }
    }
    if (from_header) d.header.set("UCSNAME", doc::HVal::str(""));
}

void annotation_scales(const Objects& o, doc::Drawing& d) {
    if (!o.scales.empty()) {
        d.anno_scales = o.scales;
    } else if (d.header.is_metric()) {
        d.anno_scales = doc::metric_scales();
    }
    const auto text = o.xrecord_text("QUORVANE_ANNOTATION");
    if (!text) return;
    if (auto payload = dxf_ext::parse_anno(*text)) dxf_ext::apply_anno(d, std::move(*payload));
}

void layout_views(const Objects& o, doc::Drawing& d) {
    const auto names = exact_names(d.layouts);
    for (const LayoutView& v : o.layout_views)
        if (const auto it = names.find(v.layout); it != names.end())
            set_paper_view(d.layouts[it->second], v.center, v.height);
}

void layout_ucs(const Objects& o, doc::Drawing& d, const ReadContext& rx) {
    if (o.layout_ucs.empty()) return;
    const auto names = exact_names(d.layouts);
    const UcsIndex index = ucs_index(d);
    for (const LayoutUcs& u : o.layout_ucs) {
        if (!finite(u.origin) || !dxf_ext::usable_axes(u.x_axis, u.y_axis)) continue;
        std::string name;
        if (u.ucs) {
            if (const auto it = rx.ucs_names.find(*u.ucs); it != rx.ucs_names.end()) {
                const doc::Ucs* found = find_ucs(d, index, it->second, u);
                if (found != nullptr && !found->name.empty()) name = found->name;
            }
        }
        if (name.empty() && is_world(u)) continue;
        const auto it = names.find(u.layout);
        if (it == names.end()) continue;
        d.layouts[it->second].current_ucs = doc::Ucs{std::move(name), u.origin, u.x_axis, u.y_axis};
    }
}

void groups(const Objects& o, doc::Drawing& d) {
    if (o.groups.empty() || o.entry_names.empty()) return;
    NameIndex index = NameIndex::of(d.groups);
    const HandleSpaces spaces{d};
    for (const auto& [handle, tags] : o.groups) {
        const auto named = o.entry_names.find(handle);
        if (named == o.entry_names.end() || named->second.empty()) continue;
        doc::Group g = group_of(named->second, tags, spaces);
        if (const auto at = index.find(g.name)) {
            d.groups[*at] = std::move(g);
        } else {
            index.add(g.name, d.groups.size());
            d.groups.push_back(std::move(g));
        }
    }
}

void Objects::apply(doc::Drawing& drawing, const ReadContext& rx) {
    objects::wipeout_frame(*this, drawing);
    objects::current_mleader_style(*this, drawing);
    objects::current_ucs_name(*this, drawing);
    objects::table_styles_step(*this, drawing);
    objects::table_style_fixes(*this, drawing, rx);
    objects::constraints(*this, drawing);
    objects::annotation_scales(*this, drawing);
    objects::layer_states_step(*this, drawing, rx);
    objects::plot_styles(*this, drawing);
    objects::mleader_styles_step(*this, drawing, rx);
    objects::layout_views(*this, drawing);
    objects::layout_ucs(*this, drawing, rx);
    objects::groups(*this, drawing);
    objects::dim_assocs(*this, drawing);
    *this = Objects{};
}

}  // namespace quorvane::io::dxf_read::objects
