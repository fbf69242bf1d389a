#include "quorvane/engine/sample.hpp"

#include <numbers>
#include <vector>

#include "quorvane/doc/library/library_linetypes.hpp"

namespace quorvane::engine::sample {
namespace {

constexpr double CORNER = 0.4142135623730951;  // tan 22.5°: a quarter-circle corner

using V = geom::PolyVertex;

void add(doc::Drawing& d, std::string_view layer_name, doc::EntityKind kind) {
    (void)d.add(doc::Space::model(), on(layer_name), std::move(kind));
}

doc::LwPolyline closed(std::vector<V> vertices) {
    doc::LwPolyline p;
    p.vertices = std::move(vertices);
    p.closed = true;
    return p;
}

doc::Line line(double x1, double y1, double x2, double y2) { return doc::Line{{x1, y1, 0}, {x2, y2, 0}}; }
doc::Circle circle(double x, double y, double r) { return doc::Circle{{x, y, 0}, r}; }

void add_front_view(doc::Drawing& d) {
    add(d, "Outline",
        closed({V{{1.5, 1}}, V{{8.5, 1}, CORNER}, V{{9, 1.5}}, V{{9, 5.5}, CORNER}, V{{8.5, 6}}, V{{1.5, 6}, CORNER},
                V{{1, 5.5}}, V{{1, 1.5}, CORNER}}));
    for (const geom::Vec2 c : {geom::Vec2{2, 2}, geom::Vec2{8, 2}, geom::Vec2{2, 5}, geom::Vec2{8, 5}}) {
        add(d, "Outline", circle(c.x, c.y, 0.3125));
        add(d, "Center", line(c.x - 0.55, c.y, c.x + 0.55, c.y));
        add(d, "Center", line(c.x, c.y - 0.55, c.x, c.y + 0.55));
    }
    add(d, "Outline", circle(5, 3.5, 1.5));
    add(d, "Outline", circle(5, 3.5, 0.875));
    add(d, "Hidden", circle(5, 3.5, 1.125));
    add(d, "Center", line(3.1, 3.5, 6.9, 3.5));
    add(d, "Center", line(5, 1.6, 5, 5.4));
    add(d, "Outline", closed({V{{4, 1.5}}, V{{6, 1.5}, 1.0}, V{{6, 1.9}}, V{{4, 1.9}, 1.0}}));
}

void add_section(doc::Drawing& d) {
    add(d, "Outline", closed({V{{11, 1}}, V{{11.5, 1}}, V{{11.5, 6}}, V{{11, 6}}}));
    add(d, "Outline", closed({V{{11.5, 2}}, V{{13, 2}}, V{{13, 5}}, V{{11.5, 5}}}));
    add(d, "Outline", line(11, 2.625, 13, 2.625));
    add(d, "Outline", line(11, 4.375, 13, 4.375));
    add(d, "Center", line(10.6, 3.5, 13.4, 3.5));
    const std::vector<std::pair<geom::Vec2, geom::Vec2>> rects = {
        {{11, 4.375}, {11.5, 6}}, {{11, 1}, {11.5, 2.625}}, {{11.5, 4.375}, {13, 5}}, {{11.5, 2}, {13, 2.625}}};
    for (const auto& [lo, hi] : rects) {
        doc::Hatch h;
        h.pattern = "ANSI31";
        doc::HatchLoop loop;
        loop.vertices = {V{lo}, V{{hi.x, lo.y}}, V{hi}, V{{lo.x, hi.y}}};
        loop.outer = true;
        h.loops.push_back(std::move(loop));
        add(d, "Hatch", std::move(h));
    }
}

doc::Dimension dimension(doc::DimKind kind, geom::Vec3 defpt) {
    doc::Dimension dim;
    dim.kind = kind;
    dim.defpt = defpt;
    dim.style = "Standard";
    return dim;
}

void add_dimensions(doc::Drawing& d) {
    struct Linear {
        double rotation;
        geom::Vec3 defpt, p13, p14;
    };
    const Linear linears[] = {{0, {5, 0.35, 0}, {1, 1, 0}, {9, 1, 0}},
                              {std::numbers::pi / 2, {0.3, 3.5, 0}, {1, 1, 0}, {1, 6, 0}},
                              {0, {5, 6.6, 0}, {2, 5, 0}, {8, 5, 0}},
                              {0, {12, 6.6, 0}, {11, 6, 0}, {13, 5, 0}}};
    for (const auto& l : linears) {
        doc::Dimension dim = dimension(doc::DimKind::linear(l.rotation), l.defpt);
        dim.first_measured = l.p13;
        dim.second_measured = l.p14;
        add(d, "Dimensions", std::move(dim));
    }
    doc::Dimension dia = dimension(doc::DimKind::plain(doc::DimKind::Kind::Diameter),
                                   {6.045060064020748, 4.576034136349284, 0});
    dia.third_measured = {3.954939935979252, 2.4239658636507158, 0};
    add(d, "Dimensions", std::move(dia));
    doc::Dimension rad = dimension(doc::DimKind::plain(doc::DimKind::Kind::Radius), {8, 2, 0});
    rad.third_measured = {8.239013183526403, 1.7986819727382215, 0};
    rad.text = "4X <>";
    add(d, "Dimensions", std::move(rad));
}

doc::Text text(double x, double y, double height, std::string value) {
    doc::Text t;
    t.insert = {x, y, 0};
    t.height = height;
    t.value = std::move(value);
    t.style = "Standard";
    return t;
}

void add_notes_and_title(doc::Drawing& d) {
    add(d, "Notes", text(10.8, -0.3, 0.16, "SECTION A-A"));
    add(d, "Notes", text(4.1, -0.3, 0.16, "FRONT VIEW"));
    doc::MText notes;
    notes.insert = {14.2, 6.2, 0};
    notes.height = 0.12;
    notes.width = 3.4;
    notes.attach = 1;
    notes.style = "Standard";
    notes.contents =
        "NOTES:\\P1. MATERIAL: 6061-T6 ALUMINUM.\\P2. BREAK ALL SHARP EDGES 0.02 MAX.\\P3. BORE %%c1.750 THRU, "
        "H7.\\P4. FINISH: CLEAR ANODIZE.";
    add(d, "Notes", std::move(notes));
    add(d, "Title", closed({V{{14, -0.5}}, V{{18, -0.5}}, V{{18, 1.5}}, V{{14, 1.5}}}));
    add(d, "Title", line(14, 0.7, 18, 0.7));
    add(d, "Title", line(14, 0.1, 18, 0.1));
    add(d, "Title", line(16, -0.5, 16, 0.1));
    add(d, "Title", text(14.15, 1, 0.22, "MOUNTING BRACKET"));
    add(d, "Title", text(14.15, 0.32, 0.12, "QUORVANE SAMPLE  DWG NO. QV-0001"));
    add(d, "Title", text(14.15, -0.28, 0.12, "SCALE 1:1"));
    add(d, "Title", text(16.15, -0.28, 0.12, "SHEET 1 OF 1"));
    add(d, "Title", closed({V{{-0.5, -0.5}}, V{{18, -0.5}}, V{{18, 7.5}}, V{{-0.5, 7.5}}}));
}

}  // namespace

doc::Layer layer(std::string_view name, std::uint8_t color, std::string_view linetype, std::uint16_t lineweight) {
    doc::Layer l = doc::Layer::make(std::string(name));
    l.color = color::Color::index(color);
    l.linetype = std::string(linetype);
    l.lineweight = doc::Lineweight::mm100(lineweight);
    return l;
}

doc::Common on(std::string_view layer_name) {
    doc::Common c;
    c.layer = std::string(layer_name);
    return c;
}

doc::Drawing bracket() {
    doc::Drawing d = doc::Drawing::bare();
    d.header = doc::Header::imperial();
    for (auto& lt : doc::library::standard_linetypes()) d.linetypes.push_back(std::move(lt));
    d.layers.push_back(layer("Outline", 7, "Continuous", 50));
    d.layers.push_back(layer("Center", 1, "CENTER", 18));
    d.layers.push_back(layer("Hidden", 2, "HIDDEN", 25));
    d.layers.push_back(layer("Dimensions", 4, "Continuous", 18));
    d.layers.push_back(layer("Hatch", 8, "Continuous", 13));
    d.layers.push_back(layer("Notes", 3, "Continuous", 18));
    d.layers.push_back(layer("Title", 7, "Continuous", 35));
    d.header.set("LTSCALE", doc::HVal::real(0.5));
    d.header.set("CLAYER", doc::HVal::str("Outline"));
    if (!d.dim_styles.empty()) {
        doc::DimStyle& s = d.dim_styles.front();
        s.arrow_size = 0.12;
        s.ext_offset = 0.06;
        s.ext_extend = 0.1;
        s.text_height = 0.14;
        s.text_gap = 0.05;
        s.decimals = 2;
        s.text_above = 1;
    }
    add_front_view(d);
    add_section(d);
    add_dimensions(d);
    add_notes_and_title(d);
    return d;
}

}  // namespace quorvane::engine::sample
