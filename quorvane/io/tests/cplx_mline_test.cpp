#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "ostrel/dxf/slices.hpp"
#include "quorvane/io/dxf_cplx/mline.hpp"
#include "quorvane/io/tests/cplx_support.hpp"

namespace {

using namespace cplx_test;
namespace ml = quorvane::io::dxf_mline;
using quorvane::color::Color;
using quorvane::doc::Drawing;
using quorvane::doc::Entity;
using quorvane::doc::Handle;
using quorvane::doc::MLine;
using quorvane::doc::MLineCut;
using quorvane::doc::MLineStyle;
using quorvane::doc::MLineVertex;

MLine straight(std::vector<MLineCut> cuts_at_first) {
    MLine m;
    m.style = "STANDARD";
    m.vertices = {MLineVertex{{0, 0, 0}, std::move(cuts_at_first)}, MLineVertex{{10, 0, 0}, {}}};
    return m;
}

// An MLINE record's tags after its code-0 tag, as the entity reader hands them over.
TagList record_of(const MLine& m, std::string_view handle = "1F") {
    TagList out;
    out.push_str(5, "40");
    out.push_str(100, "AcDbEntity");
    out.push_str(100, "AcDbMline");
    append(out, ml::entity_tags(m, handle));
    return out;
}

// The 41 parameters of every element list, vertex by vertex.
std::vector<std::vector<double>> param_lists(std::span<const Tag> tags) {
    std::vector<std::vector<double>> out;
    for (const Tag& t : tags) {
        if (t.code == 74) out.emplace_back();
        if (t.code == 41) out.back().push_back(t.f64());
    }
    return out;
}

TEST(CplxMLineCuts, ParametersAndReadBack) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> cuts;  // on the top element
        std::vector<double> params;                    // after the first parameter
        std::vector<std::pair<double, double>> read;
    };
    const std::vector<Case> cases{
        {"no cut", {}, {0.0}, {}},
        {"inner cut", {{2, 3}}, {0, 2, 3}, {{2, 3}}},
        {"whole segment", {{0, 10}}, {10}, {{0, 10}}},
        {"reversed, past the start", {{2, -5}}, {2}, {{0, 2}}},
        {"overlapping", {{1, 4}, {3, 6}}, {0, 1, 6}, {{1, 6}}},
        {"to the end", {{7, 12}}, {0, 7}, {{7, 1e12}}},
        {"two apart", {{1, 2}, {5, 6}}, {0, 1, 2, 5, 6}, {{1, 2}, {5, 6}}},
        {"not finite", {{std::nan(""), 3}}, {0.0}, {}},
    };
    for (const auto& c : cases) {
        std::vector<MLineCut> cuts;
        for (auto [a, b] : c.cuts) cuts.push_back({0, a, b});
        const MLine m = straight(cuts);
        const auto tags = reread(record_of(m));
        const auto lists = param_lists(tags);
        ASSERT_EQ(lists.size(), 4u) << c.what;
        std::vector<double> expected{0.0};  // the top element lies on the path
        expected.insert(expected.end(), c.params.begin(), c.params.end());
        EXPECT_EQ(lists[0], expected) << c.what;
        // The other element of the default style, one unit below, is uncut.
        EXPECT_EQ(lists[1], (std::vector<double>{-1.0, 0.0})) << c.what;

        const MLine back = ml::read_entity(tags);
        std::vector<std::pair<double, double>> read;
        for (const auto& cut : back.vertices.at(0).cuts) {
            EXPECT_EQ(cut.element, 0u);
            read.emplace_back(cut.start, cut.end);
        }
        EXPECT_EQ(read, c.read) << c.what;
    }
}

TEST(CplxMLineWrite, ThreeVertexOpenMultilineWithoutCuts) {
    MLine m;
    m.style = "STANDARD";
    m.justification = quorvane::doc::MLineJust::Zero;
    m.vertices = {MLineVertex{{0, 0, 0}, {}}, MLineVertex{{10, 0, 0}, {}}, MLineVertex{{10, 10, 0}, {}}};
    const auto t = ml::entity_tags(m, "1F");
    const auto lists = param_lists(t);
    ASSERT_EQ(lists.size(), 6u);
    const double corner = std::sqrt(2.0);  // the miter at the corner is longer than one
    EXPECT_EQ(lists[0], (std::vector<double>{0.5, 0.0}));
    EXPECT_EQ(lists[1], (std::vector<double>{-0.5, 0.0}));
    EXPECT_NEAR(lists[2][0], 0.5 * corner, 1e-12);
    EXPECT_EQ(lists[2][1], 0.0);
    EXPECT_EQ(lists[4], (std::vector<double>{0.5, 0.0}));
    EXPECT_EQ(lists[5], (std::vector<double>{-0.5, 0.0}));
    EXPECT_EQ(values(t, 74), (std::vector<std::string>(6, "2")));
    EXPECT_EQ(first_value(t, 70), "1");
    EXPECT_EQ(first_value(t, 71), "1");
    EXPECT_EQ(first_value(t, 72), "3");
    EXPECT_EQ(first_value(t, 73), "2");
    EXPECT_EQ(values(t, 12), (std::vector<std::string>{"1.0", "0.0", "0.0"}));
    EXPECT_EQ(values(t, 22), (std::vector<std::string>{"0.0", "1.0", "1.0"}));
}

TEST(CplxMLineWrite, LongStyleNameIsCutInTheEntityOnly) {
    const std::string name(40, 'N');
    MLine m = straight({});
    m.style = name;
    Drawing d = Drawing::bare();
    d.mline_styles.clear();
    Entity e{Handle{0x40}, {}, m};
    const std::vector<const Entity*> es{&e};
    quorvane::io::HandleIssuer handles{20};
    const auto p = ml::plan(d, es, handles);
    EXPECT_EQ(first_value(ml::entity_tags(m, p.handle(m.style)), 2), name.substr(0, 32));
    EXPECT_EQ(values(ml::objects(p, "C"), 2), (std::vector<std::string>{"STANDARD", name}));
}

TEST(CplxMLinePlan, StandardStyleAndHandles) {
    Drawing d = Drawing::bare();
    MLineStyle custom = MLineStyle::default_style();
    custom.name = "Walls";
    d.mline_styles = {custom};
    quorvane::io::HandleIssuer handles2{20};
    auto p = ml::plan(d, {}, handles2);
    EXPECT_EQ(p.dictionary, "14");
    ASSERT_EQ(p.styles.size(), 2u);
    EXPECT_EQ(p.styles[0].first.name, "STANDARD");
    EXPECT_EQ(p.styles[0].second, "15");
    EXPECT_EQ(p.styles[1].second, "16");
    EXPECT_EQ(p.handle(" walls "), "16");
    EXPECT_EQ(p.handle("Missing"), "15");
    EXPECT_EQ(p.handle(""), "15");

    custom.name = "standard";
    d.mline_styles = {custom};
    quorvane::io::HandleIssuer handles3{1};
    p = ml::plan(d, {}, handles3);
    ASSERT_EQ(p.styles.size(), 1u);
    EXPECT_EQ(p.styles[0].first.name, "standard");

    // A multiline whose style the table lacks brings its own definition.
    MLine m = straight({});
    m.style = " Duct ";
    m.def.elements = {{0.25, Color::index(3), "Dashed"}};
    const Entity e{Handle{0x40}, {}, m};
    const std::vector<const Entity*> es{&e, &e};
    quorvane::io::HandleIssuer handles4{1};
    p = ml::plan(d, es, handles4);
    ASSERT_EQ(p.styles.size(), 2u);
    EXPECT_EQ(p.styles[1].first.name, "Duct");
    EXPECT_EQ(p.styles[1].first.elements, m.def.elements);

    // Blank names get no style of their own; nothing named Standard answers "0".
    ml::Plan empty;
    EXPECT_EQ(empty.handle("x"), "0");
}

TEST(CplxMLineWrite, StyleObjectLinetypesAndColours) {
    MLineStyle s = MLineStyle::default_style();
    s.name = "S";
    s.elements = {{1, Color::true_color(255, 0, 0), "bylayer"},
                  {0.5, Color::by_block(), " ByLayer"},
                  {0, Color::index(5), ""},
                  {-0.5, Color::by_layer(), "byblock"},
                  {-1, Color::by_layer(), "Dashed"}};
    s.fill = Color::index(2);
    s.joints = true;
    s.start_caps.line = true;
    s.end_caps.outer_arc = true;
    s.start_caps.angle = std::numbers::pi / 4;
    ml::Plan p{"A", {{s, "B"}}};
    const auto t = ml::objects(p, "C");
    EXPECT_EQ(values(t, 6), (std::vector<std::string>{"BYLAYER", " ByLayer", "BYLAYER", "BYBLOCK", "Dashed"}));
    EXPECT_EQ(values(t, 62), (std::vector<std::string>{"2", "1", "0", "5", "256", "256"}));
    EXPECT_EQ(first_value(t, 70), std::to_string(1 | 2 | 16 | 1024));
    EXPECT_NEAR(std::stod(first_value(t, 51)), 45.0, 1e-12);
    EXPECT_NEAR(std::stod(first_value(t, 52)), 90.0, 1e-12);
    EXPECT_EQ(first_value(t, 71), "5");
}

MLineStyle read_style_record(const std::string& body) {
    const auto tags = parse("0\nSECTION\n2\nOBJECTS\n0\nMLINESTYLE\n5\n30\n100\nAcDbMlineStyle\n" + body +
                            "0\nENDSEC\n0\nEOF\n");
    Drawing d = Drawing::bare();
    d.mline_styles.clear();
    ml::resolve(ostrel::dxf::section_slices(tags), d);
    EXPECT_EQ(d.mline_styles.size(), 1u);
    return d.mline_styles.empty() ? MLineStyle{} : d.mline_styles.front();
}

TEST(CplxMLineRead, StyleColoursFillAndCaps) {
    struct Case {
        std::string body;
        std::function<void(const MLineStyle&)> check;
    };
    const double quarter = std::numbers::pi / 4;
    const std::vector<Case> cases{
        {"2\nS\n70\n1\n62\n4\n49\n0.5\n", [](const MLineStyle& s) { EXPECT_EQ(s.fill, Color::index(4)); }},
        {"2\nS\n70\n1\n49\n0.5\n", [](const MLineStyle& s) { EXPECT_EQ(s.fill, Color::by_layer()); }},
        {"2\nS\n70\n0\n62\n4\n49\n0.5\n", [](const MLineStyle& s) { EXPECT_EQ(s.fill, std::nullopt); }},
        {"2\nS\n49\n1\n62\n0\n49\n0\n62\n300\n49\n-1\n62\n-3\n", [](const MLineStyle& s) {
             ASSERT_EQ(s.elements.size(), 3u);
             EXPECT_EQ(s.elements[0].color, Color::by_block());
             EXPECT_EQ(s.elements[1].color, Color::by_layer());
             EXPECT_EQ(s.elements[2].color, Color::by_layer());
         }},
        {"2\nS\n51\n45\n52\n5\n49\n0\n", [&](const MLineStyle& s) {
             EXPECT_NEAR(s.start_caps.angle, quarter, 1e-15);
             EXPECT_NEAR(s.end_caps.angle, 10.0 * std::numbers::pi / 180.0, 1e-15);
         }},
        {"2\nS\n49\n-1\n6\nBYBLOCK\n49\n2\n6\nbylayer\n49\n0\n6\nDashed\n", [](const MLineStyle& s) {
             // Sorted from the highest offset down.
             ASSERT_EQ(s.elements.size(), 3u);
             EXPECT_EQ(s.elements[0].offset, 2.0);
             EXPECT_EQ(s.elements[0].linetype, "ByLayer");
             EXPECT_EQ(s.elements[1].linetype, "Dashed");
             EXPECT_EQ(s.elements[2].linetype, "ByBlock");
         }},
        {"2\nS\n70\n" + std::to_string(2 | 32 | 64 | 256 | 512) + "\n", [](const MLineStyle& s) {
             EXPECT_TRUE(s.joints);
             EXPECT_FALSE(s.start_caps.line);
             EXPECT_TRUE(s.start_caps.inner_arcs);
             EXPECT_TRUE(s.start_caps.outer_arc);
             EXPECT_TRUE(s.end_caps.line);
             EXPECT_TRUE(s.end_caps.inner_arcs);
             EXPECT_FALSE(s.end_caps.outer_arc);
             // No element left: one on the path.
             ASSERT_EQ(s.elements.size(), 1u);
             EXPECT_EQ(s.elements[0].offset, 0.0);
         }},
    };
    for (const auto& c : cases) c.check(read_style_record(c.body));
}

TEST(CplxMLineRead, EntityDefaultsAndLimits) {
    // Justification 5 is not a known value: top.
    MLine m = ml::read_entity(parse("100\nAcDbMline\n70\n5\n"));
    EXPECT_EQ(m.justification, quorvane::doc::MLineJust::Top);
    ASSERT_EQ(m.def.elements.size(), 1u);
    EXPECT_EQ(m.def.elements[0].offset, 0.0);
    EXPECT_EQ(m.style, "STANDARD");
    EXPECT_TRUE(m.vertices.empty());

    // Twenty lists on one vertex keep sixteen; a list keeps 2002 values; a
    // vertex keeps 1000 cuts.
    std::string body = "100\nAcDbMline\n2\nS\n11\n0\n";
    for (int k = 0; k < 20; ++k) body += "74\n2\n41\n0\n41\n0\n";
    body += "11\n1\n74\n3000\n";
    for (int k = 0; k < 3000; ++k) body += "41\n" + std::to_string(k * 2 + 1) + "\n";
    m = ml::read_entity(parse(body));
    EXPECT_EQ(m.def.elements.size(), 16u);
    ASSERT_EQ(m.vertices.size(), 2u);
    EXPECT_EQ(m.vertices[1].cuts.size(), 1000u);
}

TEST(CplxMLineRoundTrip, MultilineAndStyleComeBack) {
    MLineStyle style = MLineStyle::default_style();
    style.name = "Wall";
    style.description = "Twin wall";
    style.elements = {{1, Color::index(1), "Dashed"}, {0, Color::by_block(), "ByLayer"}, {-1, Color::index(3), "ByBlock"}};
    style.fill = Color::index(8);
    style.joints = true;
    style.start_caps = {true, false, true, std::numbers::pi / 3};
    style.end_caps = {false, true, false, std::numbers::pi / 2};

    MLine m;
    m.style = "Wall";
    m.def = style;
    m.scale = 2.0;
    m.justification = quorvane::doc::MLineJust::Zero;
    m.no_end_caps = true;
    m.vertices = {MLineVertex{{0, 0, 0}, {{0, 1, 2}, {2, 3, 4}}}, MLineVertex{{20, 0, 0}, {{1, 0, 5}}},
                  MLineVertex{{20, 10, 0}, {}}};

    Drawing d = Drawing::bare();
    d.mline_styles = {style};
    const Entity e{Handle{0x40}, {}, m};
    const std::vector<const Entity*> es{&e};
    quorvane::io::HandleIssuer handles5{0x100};
    const auto p = ml::plan(d, es, handles5);

    TagList file;
    file.push_str(0, "SECTION");
    file.push_str(2, "OBJECTS");
    append(file, ml::objects(p, "C"));
    file.push_str(0, "ENDSEC");
    file.push_str(0, "EOF");
    const auto objects = reread(file);
    const auto entity = reread(record_of(m, p.handle(m.style)));

    Drawing back = Drawing::bare();
    back.mline_styles.clear();
    back.model.push(Entity{Handle{0x40}, {}, ml::read_entity(entity)});
    ml::resolve(ostrel::dxf::section_slices(objects), back);
    ASSERT_EQ(back.mline_styles.size(), 2u);
    // Cap angles pass through degrees and may come back one rounding away.
    auto same_style = [&](MLineStyle s) {
        EXPECT_NEAR(s.start_caps.angle, style.start_caps.angle, 1e-14);
        EXPECT_NEAR(s.end_caps.angle, style.end_caps.angle, 1e-14);
        s.start_caps.angle = style.start_caps.angle;
        s.end_caps.angle = style.end_caps.angle;
        EXPECT_EQ(s, style);
    };
    same_style(back.mline_styles[1]);
    const auto& got = quorvane::doc::kind_get<MLine>(back.model.get(Handle{0x40})->kind);
    same_style(got.def);
    EXPECT_EQ(got.style, m.style);
    EXPECT_EQ(got.scale, m.scale);
    EXPECT_EQ(got.justification, m.justification);
    EXPECT_EQ(got.no_end_caps, true);
    ASSERT_EQ(got.vertices.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(got.vertices[i].p, m.vertices[i].p);
    EXPECT_EQ(got.vertices[0].cuts, m.vertices[0].cuts);
    EXPECT_EQ(got.vertices[1].cuts, m.vertices[1].cuts);
}

TEST(CplxMLineResolve, StylesMergeAndOnlyMatchingDefinitionsAreReplaced) {
    Drawing d = Drawing::bare();
    MLineStyle old = MLineStyle::default_style();
    old.name = "WALL";
    old.description = "old";
    d.mline_styles = {old};
    // Rebuilt from a record with two element lists, and from one with three.
    MLine two = ml::read_entity(parse("100\nAcDbMline\n2\nWall\n11\n0\n74\n1\n41\n0.5\n74\n1\n41\n-0.5\n"));
    MLine three = ml::read_entity(
        parse("100\nAcDbMline\n2\nWall\n11\n0\n74\n1\n41\n1\n74\n1\n41\n0\n74\n1\n41\n-1\n"));
    d.model.push(Entity{Handle{1}, {}, two});
    d.model.push(Entity{Handle{2}, {}, three});
    const auto tags = parse("0\nSECTION\n2\nOBJECTS\n0\nMLINESTYLE\n100\nAcDbMlineStyle\n2\nwall\n3\nnew\n"
                            "49\n0.5\n49\n-0.5\n0\nMLINESTYLE\n2\n   \n0\nENDSEC\n0\nEOF\n");
    ml::resolve(ostrel::dxf::section_slices(tags), d);
    ASSERT_EQ(d.mline_styles.size(), 1u);
    EXPECT_EQ(d.mline_styles[0].name, "wall");
    EXPECT_EQ(d.mline_styles[0].description, "new");
    EXPECT_EQ(quorvane::doc::kind_get<MLine>(d.model.get(Handle{1})->kind).def.description, "new");
    EXPECT_EQ(quorvane::doc::kind_get<MLine>(d.model.get(Handle{2})->kind).def, three.def);
}

}  // namespace
