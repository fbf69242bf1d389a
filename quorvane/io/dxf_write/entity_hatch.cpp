// HATCH records and the reactor lists that tie associative hatches to their
// boundary objects.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/utf8.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/entities/hatch.hpp"
#include "quorvane/doc/library/library_patterns.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"
#include "quorvane/io/dxf_shared/angles.hpp"
#include "quorvane/io/dxf_write/entity_kinds.hpp"
#include "quorvane/io/exact_reals.hpp"

namespace quorvane::io::dxf_write::entity {

namespace {

using dxf_shared::kDegToRad;
using dxf_shared::kRadToDeg;
constexpr std::size_t XDATA_TEXT_BYTES = 255;

void store_reactors(const doc::EntityStore& store, ReactorLists& out) {
    for (const doc::Entity& e : store) {
        const auto* h = doc::kind_if<doc::Hatch>(e.kind);
        if (h == nullptr || !h->associative) continue;
        const std::string own = e.handle.hex();
        for (const doc::HatchLoop& loop : h->loops) {
            for (doc::Handle src : loop.sources) {
                // A hatch never reacts to itself, nor to objects of another space or block.
                if (src == e.handle || store.get(src) == nullptr) continue;
                auto& list = out[src];
                if (std::find(list.begin(), list.end(), own) == list.end()) list.push_back(own);
            }
        }
    }
}

bool lists(const TagWriter& w, doc::Handle source, const std::string& hatch) {
    const auto it = w.reactors.find(source);
    return it != w.reactors.end() && std::find(it->second.begin(), it->second.end(), hatch) != it->second.end();
}

void loops(TagWriter& w, const doc::Entity& entity, const doc::Hatch& h) {
    const std::string own = entity.handle.hex();
    w.i(91, static_cast<std::int64_t>(h.loops.size()));
    for (const doc::HatchLoop& loop : h.loops) {
        w.i(92, loop.outer ? 3 : 2);
        const bool bulged =
            std::any_of(loop.vertices.begin(), loop.vertices.end(), [](const auto& v) { return v.bulge != 0.0; });
        w.i(72, bulged ? 1 : 0);
        w.i(73, 1);
        w.i(93, static_cast<std::int64_t>(loop.vertices.size()));
        for (const auto& v : loop.vertices) {
            w.r(10, v.p.x);
            w.r(20, v.p.y);
            if (bulged) w.r(42, v.bulge);
        }
        // Only sources that list this hatch back are named, so both sides agree.
        const auto written = common::source_handles(
            loop.sources, [&](doc::Handle s) { return h.associative && lists(w, s, own); });
        w.i(97, static_cast<std::int64_t>(written.size()));
        for (const auto& s : written) w.s(330, s);
    }
}

// A turn by an angle, its cosine and sine taken once, as the reader takes them.
struct Turn {
    double c = 1.0, s = 0.0;
    explicit Turn(double a) : c(std::cos(a)), s(std::sin(a)) {}
    geom::Vec2 operator()(geom::Vec2 v) const { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
};

// What the reader makes of a written pattern line, turned back into the
// pattern's frame; the written numbers are chosen so that it gives the stored
// ones exactly, and saving the file again writes the same numbers.
struct ReadBack {
    double angle = 0.0;  // the hatch's pattern angle
    double scale = 1.0;  // the pattern scale as the reader takes it
    geom::Vec2 origin;
    Turn back_from_hatch{-angle};

    double line_angle(double degrees) const { return degrees - angle * kRadToDeg; }
    geom::Vec2 base(geom::Vec2 written) const { return back_from_hatch(written - origin) / scale; }
    geom::Vec2 offset(geom::Vec2 written, const Turn& back_from_line) const {
        return back_from_line(written) / scale;
    }
};

// One pattern line as written: angle in degrees, base point, offset, dashes.
struct WrittenLine {
    double angle = 0.0;
    geom::Vec2 base, offset;
    std::vector<double> dashes;
};

WrittenLine written_line(const doc::PatternLine& l, const doc::Hatch& h, const ReadBack& back) {
    const double t = h.angle;
    const double s = h.scale;
    const double phi = l.angle * kDegToRad + t;
    const double bx = l.origin[0], by = l.origin[1];
    const double dx = l.delta[0], dy = l.delta[1];
    const double base_size = std::max({std::abs(h.origin.x), std::abs(h.origin.y), std::hypot(bx, by) * std::abs(s)});
    const double offset_size = std::hypot(dx, dy) * std::abs(s);
    WrittenLine out;
    out.angle = exact::reading_back(degrees(phi), l.angle, std::max(std::abs(l.angle), std::abs(t * kRadToDeg)),
                                    [&](double d) { return back.line_angle(d); });
    out.base = exact::reading_back(geom::Vec2{(std::cos(t) * bx - std::sin(t) * by) * s + h.origin.x,
                                              (std::sin(t) * bx + std::cos(t) * by) * s + h.origin.y},
                                   geom::Vec2{bx, by}, base_size, [&](geom::Vec2 c) { return back.base(c); });
    const Turn back_from_line{-out.angle * kDegToRad};
    out.offset = exact::reading_back(
        geom::Vec2{(std::cos(phi) * dx - std::sin(phi) * dy) * s, (std::sin(phi) * dx + std::cos(phi) * dy) * s},
        geom::Vec2{dx, dy}, offset_size, [&](geom::Vec2 c) { return back.offset(c, back_from_line); });
    for (double d : l.dashes)
        out.dashes.push_back(exact::reading_back(d * s, d, d * s, [&](double c) { return c / back.scale; }));
    return out;
}

doc::PatternLine read_line(const WrittenLine& w, const ReadBack& back) {
    doc::PatternLine l;
    l.angle = back.line_angle(w.angle);
    const geom::Vec2 o = back.base(w.base);
    const geom::Vec2 d = back.offset(w.offset, Turn{-w.angle * kDegToRad});
    l.origin = {o.x, o.y};
    l.delta = {d.x, d.y};
    for (double dash : w.dashes) l.dashes.push_back(dash / back.scale);
    return l;
}

void pattern_lines(TagWriter& w, const doc::Drawing& drawing, const doc::Hatch& h) {
    std::vector<doc::PatternLine> lines = h.pattern_lines;
    if (lines.empty()) {
        if (auto p = doc::library::pattern_for(drawing, h.pattern)) lines = std::move(p->lines);
    }
    const double s = h.scale;
    const ReadBack back{h.angle, std::isfinite(s) && s > 1e-9 ? s : 1.0, h.origin};
    w.i(78, static_cast<std::int64_t>(lines.size()));
    for (const doc::PatternLine& l : lines) {
        const WrittenLine out = exact::settled(
            l, [&](const doc::PatternLine& v) { return written_line(v, h, back); },
            [&](const WrittenLine& v) { return read_line(v, back); });
        w.r(53, out.angle);
        w.r(43, out.base.x);
        w.r(44, out.base.y);
        w.r(45, out.offset.x);
        w.r(46, out.offset.y);
        w.i(79, static_cast<std::int64_t>(out.dashes.size()));
        for (double d : out.dashes) w.r(49, d);
    }
}

void color_groups(TagWriter& w, const color::Color& c) {
    if (c.is_by_block()) {
        w.i(63, 0);
    } else if (const auto n = c.as_index()) {
        w.i(63, *n);
    } else if (const auto rgb = c.as_true()) {
        w.i(63, color::nearest_aci(*rgb));
        w.i(421, static_cast<std::int64_t>(rgb->r) * 65536 + static_cast<std::int64_t>(rgb->g) * 256 + rgb->b);
    } else {
        w.i(63, 256);
    }
}

void gradient(TagWriter& w, const doc::Gradient& g) {
    w.i(450, 1);
    w.i(451, 0);
    w.r(460, g.angle);
    w.r(461, g.centered ? 0.0 : 1.0);
    w.i(452, 0);
    w.r(462, 0.0);
    w.i(453, 2);
    w.r(463, 0.0);
    color_groups(w, g.color1);
    w.r(463, 1.0);
    color_groups(w, g.color2);
    w.s(470, g.name);
    w.s(1001, "QUORVANE");
    w.s(1000, "GRADIENT");
    w.s(1000, ostrel::base::utf8_prefix_bytes(g.name, XDATA_TEXT_BYTES));
    w.r(1040, g.angle);
    w.i(1070, g.centered ? 1 : 0);
    w.s(1000, g.color1.name());
    w.s(1000, g.color2.name());
}

}  // namespace

ReactorLists hatch_reactors(const doc::Drawing& drawing) {
    ReactorLists out;
    store_reactors(drawing.model, out);
    for (const doc::Layout& l : drawing.layouts) store_reactors(l.paper, out);
    for (const auto& [name, block] : drawing.blocks) {
        if (block) store_reactors(block->entities, out);
    }
    return out;
}

void write_hatch(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                 const ctx::WriteContext&) {
    const auto* h = doc::kind_if<doc::Hatch>(entity.kind);
    if (h == nullptr) return;
    w.s(0, "HATCH");
    common::common_x(w, entity, owner, paper, "AcDbHatch");
    w.p(10, geom::Vec3{0.0, 0.0, h->elevation});
    w.p(210, geom::Vec3{0.0, 0.0, 1.0});
    w.s(2, h->pattern);
    w.i(70, h->solid ? 1 : 0);
    w.i(71, h->associative ? 1 : 0);
    loops(w, entity, *h);
    w.i(75, h->style);
    w.i(76, 1);
    w.r(52, degrees(h->angle));
    w.r(41, h->scale);
    w.i(77, 0);
    if (!h->solid) pattern_lines(w, drawing, *h);
    w.i(98, 0);
    if (h->gradient) gradient(w, *h->gradient);
    if (h->origin.x != 0.0 || h->origin.y != 0.0 || h->background) {
        if (!h->gradient) w.s(1001, "QUORVANE");
        w.s(1000, "HATCH");
        w.p(1011, geom::Vec3{h->origin.x, h->origin.y, 0.0});
        w.s(1000, h->background ? h->background->name() : std::string{});
    }
}

}  // namespace quorvane::io::dxf_write::entity
