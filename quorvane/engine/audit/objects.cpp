// Steps 7 to 11 of the audit: every object's geometry and handle, the block
// definitions and layers objects name but the drawing lacks, and what each
// object refers to.
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "ostrel/base/white_space.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/names.hpp"
#include "quorvane/engine/audit/places.hpp"
#include "quorvane/engine/audit/steps.hpp"

namespace quorvane::engine::audit {

namespace {

using doc::EntityKind;

bool finite(const doc::Entity& e) {
    const doc::Common& c = e.common;
    if (!std::isfinite(c.ltscale) || !std::isfinite(c.thickness) || !std::isfinite(c.extrusion.x) ||
        !std::isfinite(c.extrusion.y) || !std::isfinite(c.extrusion.z))
        return false;
    for (const doc::AnnoScale& s : c.anno_scales)
        if (!std::isfinite(s.paper_units) || !std::isfinite(s.drawing_units)) return false;
    finite::Check check;
    return check.visit(e.kind);
}

// What is wrong with an entity's numbers or geometry; empty when nothing is.
std::string_view geometry_problem(const doc::Entity& e) {
    if (!finite(e)) return "has infinite or undefined numbers";
    const EntityKind& k = e.kind;
    if (const auto* l = std::get_if<doc::Line>(&k)) return l->a == l->b ? "has zero length" : "";
    if (const auto* c = std::get_if<doc::Circle>(&k)) return c->radius <= 0 ? "has no radius" : "";
    if (const auto* a = std::get_if<doc::Arc>(&k)) return a->radius <= 0 ? "has no radius" : "";
    if (const auto* el = doc::kind_if<doc::Ellipse>(k)) {
        const double axis = std::hypot(el->major.x, el->major.y, el->major.z);
        return axis == 0 || el->ratio <= 0 ? "has no size" : "";
    }
    return "";
}

bool blank(std::string_view name) { return ostrel::base::trim_unicode(name).empty(); }

template <class R>
bool listed(const std::vector<R>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const R& r) { return doc::names_equal(r.name, name); });
}

// Missing references by (what, name), each with its count and the label of the place it was first met.
using Tally = std::map<std::pair<std::string, std::string>, std::pair<std::uint64_t, std::string>>;

// Checks what one object refers to, on a copy, counting and repairing every
// missing name; dimensions and viewports add findings of their own.
class ReferenceCheck {
public:
    ReferenceCheck(const doc::Drawing& d, const std::unordered_set<std::uint64_t>& in_use, Tally& tally,
                   Findings& out)
        : d_(d), in_use_(in_use), tally_(tally), out_(out) {}

    void check(doc::Entity& e, const std::string& label) {
        label_ = &label;
        if (blank(e.common.layer)) {
            count("layer", "");
            e.common.layer = "0";
        }
        const std::string& lt = e.common.linetype;
        if (!doc::names_equal(lt, "ByBlock") && !doc::names_equal(lt, "ByLayer") && !listed(d_.linetypes, lt)) {
            count("linetype", lt);
            e.common.linetype = "ByLayer";
        }
        kind_names(e);
    }

private:
    void count(std::string_view what, std::string_view name) {
        auto [it, fresh] = tally_.try_emplace({std::string(what), std::string(name)}, 0, *label_);
        ++it->second.first;
    }

    template <class R>
    void style(std::string& name, const std::vector<R>& list, std::string_view what) {
        if (listed(list, name)) return;
        count(what, name);
        name = "Standard";
    }

    void kind_names(doc::Entity& e) {
        EntityKind& k = e.kind;
        const auto alt = static_cast<EntityKind::Alt>(k.index());
        if (alt == EntityKind::TextKind) style(doc::kind_get<doc::Text>(k).style, d_.text_styles, "text style");
        if (alt == EntityKind::MTextKind) style(doc::kind_get<doc::MText>(k).style, d_.text_styles, "text style");
        if (alt == EntityKind::AttDefKind)
            style(doc::kind_get<doc::Attrib>(k).text.style, d_.text_styles, "text style");
        if (alt == EntityKind::InsertKind)
            for (doc::Attrib& a : doc::kind_get<doc::Insert>(k).attribs) style(a.text.style, d_.text_styles, "text style");
        if (alt == EntityKind::DimensionKind) dimension(e.handle, doc::kind_get<doc::Dimension>(k));
        if (alt == EntityKind::LeaderKind)
            style(doc::kind_get<doc::Leader>(k).style, d_.dim_styles, "dimension style");
        if (alt == EntityKind::MLeaderKind) {
            doc::MLeader& m = doc::kind_get<doc::MLeader>(k);
            if (m.text) style(m.text->style, d_.text_styles, "text style");
            style(m.style, d_.mleader_styles, "multileader style");
        }
        if (alt == EntityKind::ViewportKind) viewport(e.handle, doc::kind_get<doc::Viewport>(k));
        if (alt == EntityKind::TableKind) style(doc::kind_get<doc::Table>(k).style, d_.table_styles, "table style");
    }

    void dimension(doc::Handle h, doc::Dimension& dim) {
        style(dim.style, d_.dim_styles, "dimension style");
        if (dim.block && d_.block(*dim.block) == nullptr) {
            out_.push_back(issue("missingBlock", *label_, h, fmt::format("dimension's block \"{}\" doesn't exist", *dim.block),
                                 "the dimension draws itself again"));
            dim.block.reset();
        }
        const auto dangling = [&](const doc::DimAssoc& a) { return !in_use_.contains(a.handle.value); };
        if (std::any_of(dim.assoc.begin(), dim.assoc.end(), dangling)) {
            out_.push_back(issue("danglingReference", *label_, h,
                                 "dimension is associated with an object that doesn't exist", "association removed"));
            std::erase_if(dim.assoc, dangling);
        }
    }

    void viewport(doc::Handle h, doc::Viewport& vp) {
        const auto unknown = [&](std::string_view layer) { return d_.layer(layer) == nullptr; };
        const bool frozen = std::any_of(vp.frozen_layers.begin(), vp.frozen_layers.end(), unknown);
        const bool coloured = std::any_of(vp.layer_colors.begin(), vp.layer_colors.end(),
                                          [&](const doc::LayerColor& c) { return unknown(c.layer); });
        if (frozen || coloured) {
            out_.push_back(issue("danglingReference", *label_, h,
                                 "viewport lists layer settings for layers that don't exist", "those entries removed"));
            std::erase_if(vp.frozen_layers, unknown);
            std::erase_if(vp.layer_colors, [&](const doc::LayerColor& c) { return unknown(c.layer); });
        }
        if (vp.clip && (*vp.clip == h || !in_use_.contains(vp.clip->value))) {
            out_.push_back(issue("danglingReference", *label_, h, "viewport's clip boundary doesn't exist",
                                 "the viewport is rectangular again"));
            vp.clip.reset();
        }
    }

    const doc::Drawing& d_;
    const std::unordered_set<std::uint64_t>& in_use_;
    Tally& tally_;
    Findings& out_;
    const std::string* label_ = nullptr;
};

std::string_view reference_fix(std::string_view what) {
    if (what == "layer") return "put on layer 0";
    if (what == "linetype") return "set to ByLayer";
    return "set to Standard";
}

}  // namespace

void geometry_and_handles(doc::Drawing& d, Findings& out) {
    std::unordered_set<std::uint64_t> seen;
    for (const Loc& loc : places(d)) {
        const std::string label = loc.label(d.layouts);
        std::vector<Action> actions;
        const doc::EntityStore* store = store_of(d, loc);
        if (store == nullptr) continue;
        for (const doc::Entity& e : *store) {
            const std::string type{e.kind.type_name()};
            if (const std::string_view problem = geometry_problem(e); !problem.empty()) {
                out.push_back(issue("invalidGeometry", label, e.handle, fmt::format("{} {}", type, problem), "removed"));
                actions.push_back({Action::Remove{e.handle}});
                continue;
            }
            std::string_view problem;
            if (e.handle.value == 0)
                problem = "has no handle";
            else if (!seen.insert(e.handle.value).second)
                problem = "has the same handle as another object";
            if (problem.empty()) continue;
            out.push_back(issue("duplicateHandle", label, e.handle, fmt::format("{} {}", type, problem),
                                "given a new handle"));
            actions.push_back({Action::Rehandle{e.handle}});
        }
        apply(d, loc, actions);
    }
}

void missing_blocks(doc::Drawing& d, Findings& out) {
    std::map<std::string, std::uint64_t> counts;  // by name, in name order
    each_entity(d, [&](const doc::Entity& e) {
        const auto* ins = doc::kind_if<doc::Insert>(e.kind);
        if (ins != nullptr && d.block(ins->block) == nullptr) ++counts[ins->block];
    });
    for (const auto& [name, n] : counts) {
        out.push_back(general_issue(
            "missingBlock", "tables",
            fmt::format("{} block reference{} to \"{}\", which has no definition", n, n == 1 ? "" : "s", name),
            "created an empty block definition"));
        d.blocks[name] = std::make_shared<const doc::Block>(doc::Block::make(name));
    }
}

void missing_layers(doc::Drawing& d, Findings& out) {
    auto known = lowered_names(d.layers);
    std::vector<std::string> missing;  // in the order met, as first spelt
    each_entity(d, [&](const doc::Entity& e) {
        if (blank(e.common.layer)) return;
        if (known.insert(ostrel::base::to_ascii_lower(e.common.layer)).second) missing.push_back(e.common.layer);
    });
    for (const std::string& name : missing) {
        out.push_back(general_issue("missingLayer", "tables",
                                    fmt::format("layer \"{}\" is used by objects but doesn't exist", name),
                                    "created with default properties"));
        d.layers.push_back(doc::Layer::make(name));
    }
}

void references(doc::Drawing& d, Findings& out) {
    const std::unordered_set<std::uint64_t> in_use = all_handles(d);
    Tally tally;
    for (const Loc& loc : places(d)) {
        const std::string label = loc.label(d.layouts);
        std::vector<Action> actions;
        if (const doc::EntityStore* store = store_of(d, loc)) {
            ReferenceCheck check(d, in_use, tally, out);
            for (const doc::Entity& e : *store) {
                doc::Entity copy = e;
                check.check(copy, label);
                if (!(copy == e)) actions.push_back({Action::Replace{std::move(copy)}});
            }
        }
        apply(d, loc, actions);
    }
    for (const auto& [key, value] : tally) {
        const auto& [what, name] = key;
        const auto& [n, label] = value;
        const std::string shown = what == "layer" ? std::string("no name") : fmt::format("\"{}\"", name);
        out.push_back(general_issue("missingReference", label,
                                    fmt::format("{} object{} {} {}, which doesn't exist", n, n == 1 ? " uses" : "s use",
                                                what, shown),
                                    reference_fix(what)));
    }
}

}  // namespace quorvane::engine::audit
