// Small drawings for renderer tests: entities by kind on named layers,
// blocks, layouts with viewports, and builders over them.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/ctx.hpp"

namespace quorvane::render::testing {

inline doc::Common on(std::string layer, color::Color color = color::Color::by_layer()) {
    doc::Common c;
    c.layer = std::move(layer);
    c.color = color;
    return c;
}

inline doc::Entity entity(std::uint64_t handle, doc::EntityKind kind, doc::Common common = on("0")) {
    return doc::Entity{doc::Handle{handle}, std::move(common), std::move(kind)};
}

inline doc::EntityKind line(geom::Vec2 a, geom::Vec2 b) { return doc::Line{{a.x, a.y, 0}, {b.x, b.y, 0}}; }

inline void add_block(doc::Drawing& d, const std::string& name, std::vector<doc::Entity> entities) {
    doc::Block b;
    b.name = name;
    for (doc::Entity& e : entities) b.entities.push(std::move(e));
    d.blocks[name] = std::make_shared<const doc::Block>(std::move(b));
}

inline doc::Viewport viewport(geom::Vec2 centre, double w, double h, geom::Vec2 view_centre, double view_h,
                              std::uint32_t id = 2) {
    doc::Viewport vp;
    vp.center = {centre.x, centre.y, 0};
    vp.width = w;
    vp.height = h;
    vp.view_center = view_centre;
    vp.view_height = view_h;
    vp.id = id;
    return vp;
}

inline doc::Layout& add_layout(doc::Drawing& d, const std::string& name) {
    d.layouts.push_back(doc::Layout::make(name, static_cast<std::uint32_t>(d.layouts.size() + 1)));
    return d.layouts.back();
}

// A builder over its own options and budget.
struct Bench {
    explicit Bench(const doc::Drawing& d) : drawing(d) {}
    const doc::Drawing& drawing;
    pipeline::Options options;
    std::atomic<std::uint64_t> budget{0};
    Builder b{options, budget};
    Ctx ctx(std::uint64_t handle = 1) const { return Ctx::root(drawing, handle); }
};

inline std::size_t count(const DisplayList& l, PrimKind k) {
    std::size_t n = 0;
    for (const DPrim& p : l.prims) n += p.kind == k ? 1 : 0;
    return n;
}

}  // namespace quorvane::render::testing
