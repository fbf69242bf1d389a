#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "quorvane/io/dxf_mleader/mleader.hpp"
#include "quorvane/io/tests/cplx_support.hpp"

namespace {

using namespace cplx_test;
namespace mlr = quorvane::io::dxf_mleader;
using quorvane::doc::Attrib;
using quorvane::doc::Block;
using quorvane::doc::Drawing;
using quorvane::doc::Entity;
using quorvane::doc::EntityKind;
using quorvane::doc::Handle;
using quorvane::doc::Insert;
using quorvane::doc::MLeader;
using quorvane::doc::MLeaderStyle;
using quorvane::doc::MText;
using quorvane::geom::Vec3;

MLeader text_leader(int attach = 1) {
    MLeader m;
    m.leaders = {{{0, 0, 0}, {5, 5, 0}}};
    m.landing = {5, 5, 0};
    m.dogleg = 1.5;
    m.arrow_size = 0.25;
    MText t;
    t.insert = {7, 5, 0};
    t.height = 0.5;
    t.width = 4;
    t.attach = static_cast<std::uint8_t>(attach);
    t.contents = "Note\\Pline two";
    m.text = t;
    m.style = "Callout";
    return m;
}

Entity attdef(std::uint64_t handle, std::string tag, Vec3 at) {
    Attrib a;
    a.tag = std::move(tag);
    a.text.insert = at;
    a.text.height = 0.2;
    a.text.value = "default";
    return Entity{Handle{handle}, {}, EntityKind{std::in_place_index<EntityKind::AttDefKind>, a}};
}

Drawing drawing_with_block(Vec3 base = {}) {
    Drawing d = Drawing::bare();
    MLeaderStyle s;
    s.name = "Callout";
    s.text_height = 0.3;
    s.landing_gap = 0.05;
    d.mleader_styles = {s};
    Block b = Block::make("Tag");
    b.base_point = base;
    b.entities.push(attdef(0x2A, "NUM", {1, 0, 0}));
    b.entities.push(attdef(0x2B, "NAME", {0, 1, 0}));
    d.blocks["Tag"] = std::make_shared<const Block>(std::move(b));
    return d;
}

Attrib attrib(std::string tag, std::string value) {
    Attrib a;
    a.tag = std::move(tag);
    a.text.value = std::move(value);
    return a;
}

const mlr::Handles kHandles{"4F", "11", std::nullopt};

// The tags after the subclass marker, as they follow the common data in a file.
TagList record_of(const Drawing& d, const MLeader& m, const mlr::Handles& h) {
    TagList out;
    out.push_str(5, "99");
    out.push_str(100, "AcDbEntity");
    out.push_str(8, "0");
    out.push_str(100, "AcDbMLeader");
    append(out, mlr::entity_tags(d, m, h));
    return out;
}

// The value of the n-th tag of a group (from 0), or "<none>".
std::string nth(std::span<const Tag> tags, int code, std::size_t n) {
    const auto v = values(tags, code);
    return n < v.size() ? v[n] : "<none>";
}

TEST(CplxMLeaderWrite, AttachmentDirectionAndStyle) {
    const Drawing d = drawing_with_block();
    MLeader m = text_leader(5);
    m.text->insert.x = 3;  // left of the landing: the dogleg runs the other way
    m.dogleg = 2;
    const auto t = mlr::entity_tags(d, m, kHandles);
    EXPECT_EQ(nth(t, 10, 0), "3.0");    // context base: landing x - dogleg
    EXPECT_EQ(nth(t, 11, 1), "-1.0");   // leader root direction
    EXPECT_EQ(nth(t, 174, 0), "2");
    EXPECT_EQ(nth(t, 175, 0), "2");
    EXPECT_EQ(nth(t, 176, 0), "1");
    EXPECT_EQ(nth(t, 171, 0), "2");     // context text alignment
    EXPECT_EQ(nth(t, 173, 1), "2");     // entity level, after the context's 173 of 0
    EXPECT_EQ(first_value(t, 95), "2");
    EXPECT_EQ(nth(t, 175, 1), "1");
    EXPECT_EQ(nth(t, 41, 0), "0.5");    // the text's own height
    EXPECT_EQ(first_value(t, 145), "0.05");
    EXPECT_EQ(first_value(t, 343), "11");
    EXPECT_EQ(values(t, 340), (std::vector<std::string>{"11", "4F"}));
}

TEST(CplxMLeaderWrite, Variants) {
    const Drawing d = drawing_with_block();
    struct Case {
        const char* what;
        std::function<void(MLeader&)> change;
        mlr::Handles handles;
        std::function<void(std::span<const Tag>)> check;
    };
    const std::vector<Case> cases{
        {"no leaders", [](MLeader& m) { m.leaders.clear(); }, kHandles,
         [](std::span<const Tag> t) {
             EXPECT_TRUE(values(t, 302).empty());
             EXPECT_EQ(nth(t, 170, 1), "0");
         }},
        {"empty leader line", [](MLeader& m) { m.leaders.push_back({}); }, kHandles,
         [](std::span<const Tag> t) {
             EXPECT_EQ(values(t, 304), (std::vector<std::string>{"Note\\Pline two", "LEADER_LINE{", "LEADER_LINE{"}));
             EXPECT_EQ(values(t, 91), (std::vector<std::string>{"-939524096", "0", "1", "-1056964608"}));
         }},
        {"block without handle, with text", [](MLeader& m) { m.block = Insert{.block = "Tag"}; }, kHandles,
         [](std::span<const Tag> t) {
             EXPECT_EQ(nth(t, 290, 0), "1");
             EXPECT_EQ(first_value(t, 296), "0");
             EXPECT_EQ(nth(t, 172, 1), "2");
         }},
        {"no content", [](MLeader& m) { m.text.reset(); m.block = Insert{.block = "Tag"}; },
         mlr::Handles{"4F", std::nullopt, std::nullopt},
         [](std::span<const Tag> t) {
             EXPECT_EQ(nth(t, 290, 0), "0");
             EXPECT_EQ(first_value(t, 296), "0");
             EXPECT_EQ(nth(t, 172, 0), "0");
             EXPECT_EQ(nth(t, 41, 0), "0.3");  // the style's text height
         }},
        {"unknown style", [](MLeader& m) { m.text.reset(); m.style = "Nothing"; }, kHandles,
         [](std::span<const Tag> t) {
             EXPECT_EQ(nth(t, 41, 0), "0.18");
             EXPECT_EQ(first_value(t, 145), "0.09");
         }},
        {"style in other letters", [](MLeader& m) { m.style = "CALLOUT"; }, kHandles,
         [](std::span<const Tag> t) { EXPECT_EQ(first_value(t, 145), "0.05"); }},
        {"no dogleg", [](MLeader& m) { m.dogleg = 0; }, kHandles,
         [](std::span<const Tag> t) { EXPECT_EQ(values(t, 291), (std::vector<std::string>{"0", "1", "0"})); }},
        {"not a number", [](MLeader& m) { m.landing.y = std::nan(""); m.leaders[0][0].x = INFINITY; }, kHandles,
         [](std::span<const Tag> t) {
             EXPECT_EQ(nth(t, 20, 0), "0.0");
             EXPECT_EQ(nth(t, 10, 2), "0.0");  // the first leader point
         }},
        {"spline", [](MLeader& m) { m.spline = true; }, kHandles,
         [](std::span<const Tag> t) { EXPECT_EQ(nth(t, 170, 1), "2"); }},
    };
    for (const auto& c : cases) {
        MLeader m = text_leader();
        c.change(m);
        SCOPED_TRACE(c.what);
        c.check(mlr::entity_tags(d, m, c.handles));
    }
}

TEST(CplxMLeaderWrite, BlockContentAttributesAndTransform) {
    const Drawing d = drawing_with_block({1, 2, 3});
    MLeader m = text_leader();
    m.text.reset();
    Insert ins;
    ins.block = "Tag";
    ins.insert = {10, 20, 30};
    ins.scale = {2, 3, 4};
    ins.rotation = std::numbers::pi / 2;
    ins.attribs = {attrib("name", "Ann"), attrib("MISSING", "x"), attrib("NUM", "7")};
    m.block = ins;
    const auto t = mlr::entity_tags(d, m, mlr::Handles{"4F", std::nullopt, "1C"});
    EXPECT_EQ(first_value(t, 341), "1C");
    EXPECT_EQ(first_value(t, 344), "1C");
    EXPECT_EQ(values(t, 330), (std::vector<std::string>{"2B", "2A"}));
    EXPECT_EQ(values(t, 177), (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(values(t, 302), (std::vector<std::string>{"LEADER{", "Ann", "7"}));
    const auto tr = mlr::block_transform(d, ins);
    const double c = std::cos(ins.rotation), s = std::sin(ins.rotation);
    const std::array<double, 16> expected{c * 2, -s * 3, 0, 10 - 1 * c * 2 + 2 * s * 3,
                                          s * 2, c * 3,  0, 20 - 1 * s * 2 - 2 * c * 3,
                                          0,     0,      4, 30 - 3 * 4,
                                          0,     0,      0, 1};
    EXPECT_EQ(tr, expected);
    EXPECT_EQ(values(t, 47).size(), 16u);

    // A block the drawing lacks: placed about the origin, no attributes.
    m.block->block = "Gone";
    const auto g = mlr::entity_tags(d, m, mlr::Handles{"4F", std::nullopt, "1C"});
    EXPECT_TRUE(values(g, 330).empty());
    EXPECT_EQ(mlr::block_transform(d, *m.block)[3], 10.0);
}

// Reads a record the way the whole-file reader does: read, resolve with the
// handle maps, then apply once the styles are known.
MLeader read_back(Drawing& d, std::span<const Tag> tags) {
    const mlr::HandleNames text_styles{{"11", "Romans"}};
    const mlr::HandleNames blocks{{"1C", "Tag"}};
    const mlr::HandleNames styles{{"4F", "Callout"}};
    MLeader m = mlr::read(tags);
    const mlr::Pending p = mlr::resolve(tags, m, text_styles, blocks);
    d.model.push(Entity{Handle{0x99}, {}, m});
    mlr::apply(d, {{Handle{0x99}, p}}, styles);
    MLeader out = quorvane::doc::kind_get<MLeader>(d.model.get(Handle{0x99})->kind);
    d.model.remove(Handle{0x99});
    return out;
}

TEST(CplxMLeaderRoundTrip, WrittenMultileadersReadBack) {
    struct Case {
        const char* what;
        std::function<void(MLeader&)> change;
    };
    const std::vector<Case> cases{
        {"top left", [](MLeader&) {}},
        {"middle centre", [](MLeader& m) { m.text->attach = 5; }},
        {"bottom right, text on the left", [](MLeader& m) {
             m.text->attach = 9;
             m.text->insert = {1, 5, 0};
         }},
        {"turned text", [](MLeader& m) {
             m.text->rotation = 2.5;
             m.text->line_spacing = 1.25;
             m.text->line_spacing_exact = true;
         }},
        {"curved leaders", [](MLeader& m) {
             m.spline = true;
             m.leaders.push_back({{-3, 1, 2}, {0, 4, 2}, {5, 5, 0}});
         }},
        {"no dogleg", [](MLeader& m) { m.dogleg = 0; }},
        {"block", [](MLeader& m) {
             m.text.reset();
             Insert ins;
             ins.block = "Tag";
             ins.insert = {9, 5, 0};
             ins.scale = {2, 2, 1};
             ins.rotation = 0.5;
             m.block = ins;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d = drawing_with_block();
        MLeader m = text_leader();
        c.change(m);
        mlr::Handles h = kHandles;
        if (m.block) {
            h.text_style.reset();
            h.block = "1C";
        } else {
            m.text->style = "Romans";
        }
        MLeader back = read_back(d, reread(record_of(d, m, h)));
        if (back.text) {
            EXPECT_NEAR(back.text->rotation, m.text->rotation, 1e-12);
            back.text->rotation = m.text->rotation;
        }
        EXPECT_EQ(back, m);
    }
}

TEST(CplxMLeaderRoundTrip, BlockAttributesFollowThePlacement) {
    Drawing d = drawing_with_block();
    MLeader m = text_leader();
    m.text.reset();
    Insert ins;
    ins.block = "Tag";
    m.block = ins;
    m.block->attribs = {attrib("NAME", "Ann"), attrib("NUM", "7")};
    // At the block's own place, the attributes are the definitions' texts.
    for (std::size_t k = 0; k < 2; ++k) {
        const auto& def = quorvane::doc::kind_get<Attrib>(d.blocks.at("Tag")->entities.get(Handle{0x2B - k})->kind);
        m.block->attribs[k].text = def.text;
        m.block->attribs[k].text.value = k == 0 ? "Ann" : "7";
    }
    const mlr::Handles h{"4F", std::nullopt, "1C"};
    EXPECT_EQ(read_back(d, reread(record_of(d, m, h))), m);

    // Moved and turned: the definition at (1, 0) lands one unit above the insertion point.
    m.block->insert = {10, 5, 0};
    m.block->rotation = std::numbers::pi / 2;
    const MLeader moved = read_back(d, reread(record_of(d, m, h)));
    ASSERT_EQ(moved.block->attribs.size(), 2u);
    EXPECT_EQ(moved.block->attribs[1].tag, "NUM");
    EXPECT_NEAR(moved.block->attribs[1].text.insert.x, 10.0, 1e-12);
    EXPECT_NEAR(moved.block->attribs[1].text.insert.y, 6.0, 1e-12);
}

TEST(CplxMLeaderRoundTrip, WithoutLeadersTheLandingIsTheContextBase) {
    Drawing d = drawing_with_block();
    MLeader m = text_leader();
    m.leaders.clear();
    const MLeader back = read_back(d, reread(record_of(d, m, kHandles)));
    EXPECT_TRUE(back.leaders.empty());
    EXPECT_EQ(back.dogleg, 0.0);
    EXPECT_EQ(back.landing, (Vec3{5 + 1.5, 5, 0}));
}

// A MULTILEADER body from lines of "code value" text.
std::string body(std::string_view context, std::string_view roots = "", std::string_view entity = "") {
    return "100\nAcDbMLeader\n300\nCONTEXT_DATA{\n" + std::string(context) + std::string(roots) + "301\n}\n" +
           std::string(entity);
}

TEST(CplxMLeaderRead, LayoutVariants) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const MLeader&)> check;
    };
    const std::string line = "304\nLEADER_LINE{\n10\n0\n20\n0\n10\n1\n20\n1\n305\n}\n";
    const std::vector<Case> cases{
        {"two roots", body("", "302\nLEADER{\n10\n1\n20\n1\n" + line + "303\n}\n302\n LEADER{\n10\n9\n" + line + "303\n}\n"),
         [](const MLeader& m) {
             ASSERT_EQ(m.leaders.size(), 2u);
             EXPECT_EQ(m.leaders[0].size(), 2u);
             EXPECT_EQ(m.leaders[1].back(), (Vec3{9, 0, 0}));
             EXPECT_EQ(m.landing, (Vec3{1, 1, 0}));
         }},
        {"leader type 0", body("", "302\nLEADER{\n40\n2\n" + line + "303\n}\n", "170\n0\n"),
         [](const MLeader& m) {
             EXPECT_TRUE(m.leaders.empty());
             EXPECT_EQ(m.dogleg, 0.0);
         }},
        {"empty line, root without lines", body("10\n4\n", "302\nLEADER{\n304\nLEADER_LINE{\n305\n}\n303\n}\n302\nLEADER{\n303\n}\n"),
         [](const MLeader& m) {
             EXPECT_TRUE(m.leaders.empty());
             EXPECT_EQ(m.landing, (Vec3{4, 0, 0}));
         }},
        {"root connection gives the landing", body("10\n4\n", "302\nLEADER{\n10\n7\n30\n2\n303\n}\n"),
         [](const MLeader& m) { EXPECT_EQ(m.landing, (Vec3{7, 0, 2})); }},
        {"attachment from the left", body("290\n1\n12\n5\n174\n1\n171\n3\n10\n0\n"),
         [](const MLeader& m) { EXPECT_EQ(m.text->attach, 3); }},
        {"attachment 4", body("290\n1\n12\n5\n174\n4\n171\n3\n10\n0\n"),
         [](const MLeader& m) { EXPECT_EQ(m.text->attach, 9); }},
        {"attachment 9", body("290\n1\n12\n5\n174\n9\n171\n2\n10\n0\n"),
         [](const MLeader& m) { EXPECT_EQ(m.text->attach, 5); }},
        {"right attachment when left of the landing", body("290\n1\n12\n-5\n174\n1\n175\n3\n10\n0\n"),
         [](const MLeader& m) { EXPECT_EQ(m.text->attach, 7); }},
        {"sizes", body("290\n1\n41\n0\n140\n-1\n"), [](const MLeader& m) {
             EXPECT_EQ(m.text->height, 0.18);
             EXPECT_EQ(m.arrow_size, 0.18);
             EXPECT_EQ(m.text->line_spacing, 1.0);
         }},
        {"block scale", body("296\n1\n16\n0\n26\n2\n"), [](const MLeader& m) {
             ASSERT_TRUE(m.block.has_value());
             EXPECT_EQ(m.block->scale, (Vec3{1, 2, 1}));
         }},
        {"content type decides without flags", body("", "", "172\n2\n"),
         [](const MLeader& m) { EXPECT_TRUE(m.text.has_value()); }},
        {"text flag false", body("290\n0\n", "", "172\n2\n"),
         [](const MLeader& m) { EXPECT_FALSE(m.text.has_value()); }},
        {"entity 173 after context 174", body("290\n1\n12\n5\n174\n1\n171\n1\n10\n0\n", "", "173\n4\n"),
         [](const MLeader& m) { EXPECT_EQ(m.text->attach, 1); }},
        {"entity 173 alone", body("290\n1\n12\n5\n171\n1\n10\n0\n", "", "173\n4\n"),
         [](const MLeader& m) { EXPECT_EQ(m.text->attach, 7); }},
        {"direction gives the rotation", body("290\n1\n13\n0\n23\n-1\n42\n1\n"),
         [](const MLeader& m) { EXPECT_EQ(m.text->rotation, -std::numbers::pi / 2); }},
        {"rotation without direction", body("290\n1\n13\n0\n42\n1\n"),
         [](const MLeader& m) { EXPECT_EQ(m.text->rotation, 1.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(mlr::read(parse(c.text)));
    }
}

TEST(CplxMLeaderRead, AttributePairsAndLimits) {
    auto pend = [](const std::string& entity) {
        MLeader m;
        return mlr::resolve(parse(body("", "", entity)), m, {}, {});
    };
    EXPECT_TRUE(pend("302\nlonely\n").attribs.empty());
    EXPECT_EQ(pend("330\n2a\n330\n 2B \n302\nv\n302\nw\n").attribs,
              (std::vector<std::pair<std::string, std::string>>{{" 2B ", "v"}}));
    EXPECT_EQ(pend("340\n 4f \n").style, "4F");
    EXPECT_EQ(pend("340\n0\n").style, std::nullopt);

    // Points past the limit are dropped, and so are their 20 and 30.
    std::string many = "302\nLEADER{\n304\nLEADER_LINE{\n";
    for (std::size_t i = 0; i <= mlr::MAX_POINTS; ++i) many += "10\n1\n20\n2\n";
    many += "305\n}\n304\nLEADER_LINE{\n10\n5\n20\n5\n305\n}\n303\n}\n";
    const mlr::Parsed p = mlr::parse(parse(body("", many)));
    ASSERT_EQ(p.roots.size(), 1u);
    ASSERT_EQ(p.roots[0].lines.size(), 2u);
    EXPECT_EQ(p.roots[0].lines[0].size(), mlr::MAX_POINTS);
    EXPECT_TRUE(p.roots[0].lines[1].empty());

    // Roots past the limit are ignored whole.
    std::string roots;
    for (std::size_t i = 0; i <= mlr::MAX_ROOTS; ++i) roots += "302\nLEADER{\n304\nLEADER_LINE{\n10\n1\n305\n}\n303\n}\n";
    const mlr::Parsed r = mlr::parse(parse(body("", roots)));
    EXPECT_EQ(r.roots.size(), mlr::MAX_ROOTS);
}

TEST(CplxMLeaderResolve, UnknownHandles) {
    const auto tags = parse(body("296\n1\n341\n77\n", "", "343\n88\n"));
    MLeader m = mlr::read(tags);
    ASSERT_TRUE(m.block.has_value());
    mlr::resolve(tags, m, {}, {});
    EXPECT_FALSE(m.block.has_value());
    const auto text = parse(body("290\n1\n340\n88\n"));
    m = mlr::read(text);
    mlr::resolve(text, m, {{"99", "Other"}}, {});
    EXPECT_EQ(m.text->style, "Standard");
    mlr::resolve(text, m, {{"88", "Romans"}}, {});
    EXPECT_EQ(m.text->style, "Romans");
}

TEST(CplxMLeaderApply, SharedBlockDefinitionIsCopiedAndBadPairsSkipped) {
    Drawing d = drawing_with_block();
    MLeader m;
    m.block = Insert{.block = "Tag"};
    Block holder = Block::make("Holder");
    holder.entities.push(Entity{Handle{0x70}, {}, m});
    d.blocks["Holder"] = std::make_shared<const Block>(std::move(holder));
    const Drawing before = d;
    mlr::Pending p{{{"2A", "1"}, {"zz", "2"}, {"70", "3"}, {"2B", "4"}}, "4F"};
    mlr::apply(d, {{Handle{0x70}, p}, {Handle{0x71}, p}}, {{"4F", "Callout"}});
    const auto& got = quorvane::doc::kind_get<MLeader>(d.blocks.at("Holder")->entities.get(Handle{0x70})->kind);
    EXPECT_EQ(got.style, "Callout");
    ASSERT_EQ(got.block->attribs.size(), 2u);
    EXPECT_EQ(got.block->attribs[0].text.value, "1");
    EXPECT_EQ(got.block->attribs[1].tag, "NAME");
    const auto& old = quorvane::doc::kind_get<MLeader>(before.blocks.at("Holder")->entities.get(Handle{0x70})->kind);
    EXPECT_EQ(old, m);
}

}  // namespace
