#include "entity_samples.hpp"

#include <nlohmann/json.hpp>

namespace quorvane::doc::testing {

namespace {

using geom::Vec2;
using geom::Vec3;

Text sample_text() {
    Text t;
    t.insert = {1, 2, 3};
    t.align_pt = Vec3{4, 5, 6};
    t.height = 2.5;
    t.value = "abc";
    t.rotation = 0.25;
    t.width_factor = 0.75;
    t.oblique = 0.125;
    t.style = "Mono";
    t.halign = HAlign::Center;
    t.valign = VAlign::Top;
    return t;
}

MText sample_mtext() {
    MText m;
    m.insert = {7, 8, 9};
    m.height = 1.5;
    m.width = 20.5;
    m.attach = 5;
    m.rotation = 0.5;
    m.style = "Notes";
    m.contents = "x\\Py";
    m.line_spacing = 1.25;
    m.line_spacing_exact = true;
    MTextColumns c;
    c.kind = MTextColumnType::Dynamic;
    c.count = 2;
    c.gutter = 0.5;
    c.height = 10.5;
    c.auto_height = true;
    c.heights = {3.5, 4.5};
    c.flow_reversed = true;
    m.columns = c;
    return m;
}

Attrib sample_attrib() {
    Attrib a;
    a.tag = "TAG";
    a.text = sample_text();
    a.invisible = true;
    a.constant = true;
    a.prompt = "Value?";
    a.props.layer = "L1";
    a.props.color = color::Color::index(3);
    a.props.linetype = "Dashed";
    a.props.lineweight = Lineweight::mm100(35);
    a.multiline = MultilineAttrib{sample_mtext(), "read as"};
    a.modes = {true, true, true};
    return a;
}

Insert sample_insert() {
    Insert i;
    i.block = "B";
    i.insert = {1.5, 2.5, 3.5};
    i.scale = {2, 3, 4};
    i.rotation = 0.75;
    i.attribs = {sample_attrib()};
    i.cols = 3;
    i.rows = 2;
    i.col_spacing = 5.5;
    i.row_spacing = 6.5;
    ClipBoundary clip;
    clip.points = {{0, 0}, {1.5, 2.5}};
    clip.enabled = true;
    clip.inverted = true;
    i.clip = clip;
    return i;
}

Dimension sample_dimension() {
    Dimension d;
    d.kind = DimKind::linear(0.5);
    d.defpt = {1, 2, 3};
    d.text_mid = {4, 5, 6};
    d.first_measured = {7, 8, 9};
    d.second_measured = {10, 11, 12};
    d.third_measured = {13, 14, 15};
    d.arc_point = {16, 17, 18};
    d.text = "<>";
    d.style = "Arch";
    d.measurement = 12.5;
    d.text_rotation = 0.25;
    d.user_text_pos = true;
    d.block = "*D1";
    d.insertion_point = {19, 20, 21};
    d.overrides["textHeight"] = 2.5;
    d.assoc = {DimAssoc{"defpt", Handle{0x2A}, AssocSnap::on_circle(0.5)}};
    d.marks.oblique = 0.125;
    d.marks.jog_line = Vec3{22, 23, 24};
    d.marks.jogged = JoggedRadius{{25, 26, 27}, {28, 29, 30}};
    d.marks.breaks = {DimBreak{{31, 32, 33}, 0.5, true}};
    d.marks.inspect = Inspection{1, "A", "100%"};
    return d;
}

MLine sample_mline() {
    MLine m;
    m.style = "Walls";
    m.def = MLineStyle::default_style();
    m.def.fill = color::Color::true_color(1, 2, 3);
    m.scale = 2.5;
    m.justification = MLineJust::Zero;
    m.closed = true;
    m.no_start_caps = true;
    m.no_end_caps = true;
    m.vertices = {MLineVertex{{0, 0, 1}, {MLineCut{1, 0.25, 0.75}}}, MLineVertex{{10, 0, 1}, {}}};
    return m;
}

MLeader sample_mleader() {
    MLeader m;
    m.leaders = {{{0, 0, 0}, {5, 5, 0}}, {{1, 0, 0}, {5, 5, 0}}};
    m.landing = {5, 5, 0.5};
    m.dogleg = 2.5;
    m.text = sample_mtext();
    m.style = "Callout";
    m.arrow_size = 0.5;
    m.spline = true;
    m.block = sample_insert();
    return m;
}

Hatch sample_hatch() {
    Hatch h;
    h.pattern = "ANSI31";
    h.solid = false;
    HatchLoop loop;
    loop.vertices = {{{0, 0}, 0.5, 0, 0}, {{4, 0}, 0, 0, 0}, {{4, 3}, 0, 0, 0}};
    loop.outer = true;
    loop.sources = {Handle{0x10}, Handle{0x11}};
    h.loops = {loop};
    h.scale = 1.5;
    h.angle = 0.25;
    h.associative = true;
    h.style = 1;
    h.elevation = 2.5;
    h.gradient = Gradient{"LINEAR", color::Color::index(1), color::Color::true_color(9, 8, 7), 0.5, true};
    h.origin = {0.5, 1.5};
    h.background = color::Color::index(5);
    h.pattern_lines = {PatternLine{0.7853981633974483, {0.5, 0.25}, {-0.125, 0.125}, {0.25, -0.125}}};
    return h;
}

Table sample_table() {
    Table t;
    t.insert = {1, 2, 3};
    t.col_widths = {2.5, 3.5};
    t.row_heights = {0.5, 0.75};
    TableCell a;
    a.text = "A";
    a.merged = std::array<std::uint32_t, 2>{1, 2};
    a.style = "Title";
    a.formula = "=1+1";
    a.text_height = 0.25;
    auto plain = [](std::string text) {
        TableCell c;
        c.text = std::move(text);
        return c;
    };
    t.cells = {{a, plain("B")}, {plain("C"), plain("D")}};
    t.style = "Grid";
    t.text_height = 0.2;
    t.title = true;
    t.header = true;
    t.row_styles = {"Title", "Data"};
    TableBreak b;
    b.enabled = true;
    b.direction = BreakDirection::Down;
    b.height = 4.5;
    b.heights = {1.5};
    b.spacing = 0.75;
    b.offsets = {{0.5, -0.5}};
    t.breaks = b;
    t.data_link = DataLink{"data.csv", 3};
    return t;
}

Viewport sample_viewport() {
    Viewport v;
    v.center = {5, 4, 0.5};
    v.width = 10.5;
    v.height = 8.5;
    v.view_center = {50, 40};
    v.view_height = 80.5;
    v.id = 2;
    v.locked = true;
    v.frozen_layers = {"Hidden"};
    v.layer_colors = {LayerColor{"Walls", color::Color::index(2)}};
    v.clip = Handle{0x3F};
    v.on = false;
    v.twist.value = 0.25;
    return v;
}

Image sample_image() {
    Image i;
    i.insert = {1, 2, 3};
    i.u = {0.5, 0, 0};
    i.v = {0, 0.5, 0};
    i.size = {640, 480};
    i.path = "a.png";
    i.name = "A";
    i.clip = {{0, 0}, {320, 240}};
    i.clipping = true;
    i.display = 3;
    i.brightness = 40;
    i.contrast = 60;
    i.fade = 10;
    i.pixel_size = {0.5, 0.25};
    i.resolution_units = 2;
    return i;
}

geom::Spline sample_spline() {
    geom::Spline s;
    s.degree = 2;
    s.knots = {0, 0, 0, 1, 1, 1};
    s.control = {{0, 0}, {1, 2}, {3, 0}};
    s.weights = {1, 0.5, 1};
    s.fit = {{0, 0}, {3, 0}};
    s.closed = false;
    s.fit_opts.start_tangent = Vec2{1, 0};
    s.fit_opts.end_tangent = Vec2{0, 1};
    s.fit_opts.tolerance = 0.125;
    return s;
}

}  // namespace

std::vector<EntityKind> one_of_each_kind() {
    const RayLine ray{{1, 2, 3}, {0.5, 0.25, 0.125}};
    const Solid solid{{Vec3{0, 0, 1}, Vec3{1, 0, 1}, Vec3{0, 1, 1}, Vec3{1, 1, 1}}};
    Helix helix;
    helix.center = {1, 2, 3};
    helix.base_radius = 2.5;
    helix.top_radius = 1.5;
    helix.height = 10.5;
    helix.turns = 3.5;
    helix.start_angle = 0.25;
    helix.ccw = false;
    helix.constrain = HelixConstrain::Turns;
    LwPolyline lw;
    lw.vertices = {{{0, 0}, 0.5, 0.25, 0.75}, {{3, 1}, 0, 0.5, 0.5}};
    lw.closed = true;
    lw.const_width = 0.5;
    lw.elevation = 1.5;
    lw.plinegen = true;
    Region region;
    region.loops = sample_hatch().loops;
    std::vector<EntityKind> kinds{
        Line{{1, 2, 3}, {4, 5, 6}},
        Point{{1, 2, 3}, 0.5},
        Circle{{1, 2, 3}, 4.5},
        Arc{{1, 2, 3}, 4.5, 0.25, 2.5},
        Ellipse{{1, 2, 3}, {4, 0.5, 0}, 0.5, 0.25, 3.5},
        lw,
        Polyline3d{{{0, 0, 0}, {1, 2, 3}}, true},
        sample_spline(),
        helix,
        EntityKind{std::in_place_index<EntityKind::RayKind>, ray},
        EntityKind{std::in_place_index<EntityKind::XLineKind>, ray},
        sample_text(),
        sample_mtext(),
        sample_attrib(),
        sample_insert(),
        sample_dimension(),
        sample_mline(),
        Leader{{{0, 0, 1}, {2, 2, 1}}, false, true, "Arrowless"},
        sample_mleader(),
        sample_hatch(),
        EntityKind{std::in_place_index<EntityKind::SolidKind>, solid},
        EntityKind{std::in_place_index<EntityKind::TraceKind>, solid},
        Face3d{{Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0.5}, Vec3{0, 1, 0.5}}, 5},
        PolyfaceMesh{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}}, {MeshFace{1, 2, -3, 0}}},
        region,
        sample_viewport(),
        sample_image(),
        Wipeout{{{0, 0}, {1.5, 0}, {1.5, 2.5}}},
        sample_table(),
        Tolerance{{1, 2, 3}, {0.5, 0.5, 0}, "Gdt", "{\\Fgdt;j}%%v0.5"},
        Unknown{"OLE2FRAME", {{10, "1"}, {20, "4"}, {310, "0A0B"}}},
    };
    return kinds;
}

}  // namespace quorvane::doc::testing
