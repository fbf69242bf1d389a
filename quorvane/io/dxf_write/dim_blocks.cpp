#include "quorvane/io/dxf_write/dim_blocks.hpp"

#include <algorithm>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"
#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::io::dxf_write::blocks {

namespace {

bool starts_with_d(std::string_view name) {
    return name.size() >= 2 && name[0] == '*' && (name[1] == 'D' || name[1] == 'd');
}

void add_used(const doc::Entity& e, bool in_block, std::set<std::string>& used) {
    if (const auto* i = doc::kind_if<doc::Insert>(e.kind)) {
        used.insert(ostrel::base::to_ascii_upper(i->block));
    } else if (const auto* m = doc::kind_if<doc::MLeader>(e.kind)) {
        if (m->block) used.insert(ostrel::base::to_ascii_upper(m->block->block));
    } else if (const auto* d = doc::kind_if<doc::Dimension>(e.kind)) {
        if (in_block && d->block) used.insert(ostrel::base::to_ascii_upper(*d->block));
    } else if (const auto* u = std::get_if<doc::Unknown>(&e.kind)) {
        // Records written back as they were read (arc-length and large radial
        // dimensions among them) keep naming their block in group 2, so that
        // block must be written as it is. Counting a group 2 that names no
        // block costs nothing.
        for (const doc::RawTag& t : u->tags) {
            if (t.code >= 1000) break;
            if (t.code == 2) used.insert(ostrel::base::to_ascii_upper(t.value));
        }
    }
}

std::vector<const doc::EntityStore*> stores(const doc::Drawing& drawing) {
    std::vector<const doc::EntityStore*> out{&drawing.model};
    for (const doc::Layout& l : drawing.layouts) out.push_back(&l.paper);
    return out;
}

doc::Entity make(const doc::Common& props, doc::EntityKind kind) {
    return doc::Entity{doc::Handle{}, props, std::move(kind)};
}

void line_pieces(const std::vector<geom::Vec2>& pts, const doc::Common& props, std::vector<doc::Entity>& out) {
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        out.push_back(make(props, doc::EntityKind{doc::Line{geom::Vec3{pts[k].x, pts[k].y, 0.0},
                                                            geom::Vec3{pts[k + 1].x, pts[k + 1].y, 0.0}}}));
    }
}

doc::Entity solid(const doc::Common& props, geom::Vec2 a, geom::Vec2 b, geom::Vec2 c, geom::Vec2 d) {
    doc::Solid s;
    s.corners = {geom::Vec3{a.x, a.y, 0.0}, geom::Vec3{b.x, b.y, 0.0}, geom::Vec3{c.x, c.y, 0.0},
                 geom::Vec3{d.x, d.y, 0.0}};
    return make(props, doc::EntityKind{std::in_place_index<doc::EntityKind::SolidKind>, s});
}

}  // namespace

DimBlockPlan dim_block_plan(const doc::Drawing& drawing) {
    std::set<std::string> used;
    const auto all = stores(drawing);
    for (const doc::EntityStore* s : all) {
        for (const doc::Entity& e : *s) add_used(e, false, used);
    }
    for (const auto& [name, block] : drawing.blocks) {
        if (!block) continue;
        for (const doc::Entity& e : block->entities) add_used(e, true, used);
    }
    DimBlockPlan plan;
    for (const auto& [name, block] : drawing.blocks) {
        if (!starts_with_d(name)) continue;
        std::string upper = ostrel::base::to_ascii_upper(name);
        if (!used.contains(upper)) plan.candidates.insert(std::move(upper));
    }
    if (plan.candidates.empty()) return plan;
    std::set<std::string> claimed;
    for (const doc::EntityStore* s : all) {
        for (const doc::Entity& e : *s) {
            const auto* d = doc::kind_if<doc::Dimension>(e.kind);
            if (d == nullptr || !d->block || !starts_with_d(*d->block)) continue;
            const doc::Block* b = drawing.block(*d->block);
            if (b == nullptr) continue;
            std::string upper = ostrel::base::to_ascii_upper(b->name);
            if (!plan.candidates.contains(upper) || claimed.contains(upper)) continue;
            const auto shared = drawing.blocks.find(b->name);
            if (shared == drawing.blocks.end()) continue;
            claimed.insert(std::move(upper));
            plan.reuse.emplace(e.handle, shared->second);
        }
    }
    return plan;
}

std::vector<doc::Entity> block_entities(const render::dim::DimGeometry& g, const doc::DimStyle& style, std::string_view layer) {
    const auto props = [&](const color::Color& c) {
        doc::Common out;
        out.layer = std::string(layer);
        out.color = c;
        return out;
    };
    const doc::Common dim_line = props(style.dim_line_color);
    const doc::Common ext_line = props(style.ext_line_color);
    const doc::Common text = props(style.text_color);
    const doc::Common text_fill = props(style.text_fill_color);
    const auto is_mark = [&](std::size_t k) {
        return std::find(g.text_marks.begin(), g.text_marks.end(), k) != g.text_marks.end();
    };
    const auto role_props = [&](std::size_t k) -> const doc::Common& {
        return (k < g.roles.size() && g.roles[k] != render::dim::LineRole::Dim) ? ext_line : dim_line;
    };
    std::vector<doc::Entity> out;
    for (std::size_t k = 0; k < g.lines.size(); ++k) {
        if (!is_mark(k)) line_pieces(g.lines[k], role_props(k), out);
    }
    for (const auto& f : g.fills) {
        if (f.size() == 3) out.push_back(solid(dim_line, f[0], f[1], f[2], f[2]));
    }
    if (style.text_fill == 2 && g.text_fill.size() == 4) {
        const auto& b = g.text_fill;
        out.push_back(solid(text_fill, b[0], b[1], b[3], b[2]));
    }
    for (std::size_t k = 0; k < g.lines.size(); ++k) {
        if (is_mark(k)) line_pieces(g.lines[k], role_props(k), out);
    }
    if (!g.contents.empty()) {
        doc::MText m;
        m.contents = g.mtext_contents();
        m.style = style.text_style;
        m.insert = geom::Vec3{g.text_pos.x, g.text_pos.y, 0.0};
        m.height = g.text_height;
        m.width = 0.0;
        m.rotation = g.rotation;
        m.line_spacing = 1.0;
        m.line_spacing_exact = false;
        m.attach = 5;
        out.push_back(make(text, doc::EntityKind{std::move(m)}));
    }
    return out;
}

std::vector<doc::Entity> dim_block_entities(const doc::Drawing& drawing, const doc::Dimension& dim,
                                            std::string_view layer) {
    return block_entities(render::dim_draw::dimension_in(drawing, dim), render::dim::effective_style(drawing, dim), layer);
}

}  // namespace quorvane::io::dxf_write::blocks
