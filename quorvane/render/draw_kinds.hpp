// What the entity dispatcher hands to the drawing of each kind: the builder,
// the context and the entity's resolved pen (ink, width, linetype and scale,
// chord tolerance). Shared by the draw*.cpp files only.
#pragma once

#include <optional>
#include <span>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/ctx.hpp"

namespace quorvane::render::draw {

struct EntityPen {
    Builder& b;
    const Ctx& ctx;
    Ink ink;
    float width = 0.0f;
    std::optional<doc::Linetype> linetype;
    double lt_scale = 1.0;
    // Chord tolerance in the entity's own units.
    double tol = 0.01;
    // One device pixel in the entity's own units.
    double pixel = 0.0;

    // The entity stroke: dashed by its linetype when linetypes are shown.
    void stroke(std::span<const geom::Vec2> pts) const;
    // Solid, whatever the linetype.
    void line(std::span<const geom::Vec2> pts) const { b.polyline(ctx, ink, pts, width); }
    void tris(std::span<const geom::Vec2> t) const { b.tris_at(ctx.handle, ink, t, ctx.xform); }
    bool fills() const;
};

// FILLMODE and the fills option together.
bool fills_on(const Builder& b, const doc::Drawing& drawing);

void generic(const EntityPen& p, const doc::Entity& e);
void point(const EntityPen& p, const doc::Point& pt);
void lwpolyline(const EntityPen& p, const doc::LwPolyline& lw);
void leader(const EntityPen& p, const doc::Leader& l);
void mleader(const EntityPen& p, const doc::Entity& e, const doc::MLeader& ml);
void solid(const EntityPen& p, const doc::Solid& s);
void image(const EntityPen& p, const doc::Image& img);
void wipeout(const EntityPen& p, const doc::Wipeout& w);
void unknown(const EntityPen& p, const doc::Unknown& u);

// Kinds drawn by the hatch, text and dimension renderers.
void hatch(const EntityPen& p, const doc::Entity& e, const doc::Hatch& h);
void text(const EntityPen& p, const doc::Text& t);
void mtext(const EntityPen& p, const doc::MText& t);
void attdef(const EntityPen& p, const doc::Attrib& a);
void tolerance(const EntityPen& p, const doc::Entity& e, const doc::Tolerance& t);

}  // namespace quorvane::render::draw
