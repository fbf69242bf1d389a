#include "quorvane/doc/entities/entity.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

TEST(HandleTest, ParseHex) {
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> want;
    };
    const std::vector<Case> cases{
        {"  1A2b ", 0x1A2B},
        {"0", 0},
        {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFULL},
        {"00000000000000000001", 1},
        {"\u00A0ff\u3000", 0xFF},  // no-break and ideographic spaces count as white space
        {"10000000000000000", std::nullopt},  // 17 significant digits
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0x1F", std::nullopt},
        {"+1F", std::nullopt},
        {"-1", std::nullopt},
        {"1F 2", std::nullopt},
        {"1G", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = Handle::parse_hex(c.text);
        if (c.want) {
            ASSERT_TRUE(got) << c.text;
            EXPECT_EQ(got->value, *c.want) << c.text;
        } else {
            EXPECT_FALSE(got) << c.text;
        }
    }
}

TEST(HandleTest, TextForms) {
    EXPECT_EQ(Handle{255}.debug(), "Handle(255)");
    EXPECT_EQ(Handle{0x2A1F}.hex(), "2A1F");
    EXPECT_EQ(Handle{0}.hex(), "0");
}

TEST(HandleTest, JsonIsANonNegativeInteger) {
    EXPECT_EQ(record::write_text(Handle{255}), "255");
    EXPECT_EQ(record::read<Handle>(json(255)), Handle{255});
    EXPECT_EQ(record::read<Handle>(json(18446744073709551615ULL)), Handle{~0ULL});
    const auto negative = record::read<Handle>(json(-1));
    ASSERT_FALSE(negative);
    EXPECT_NE(negative.error().message().find("invalid value"), std::string::npos) << negative.error().message();
    for (const json& wrong : {json(255.0), json("FF"), json(true), json(nullptr), json::array(), json::object()}) {
        const auto r = record::read<Handle>(wrong);
        ASSERT_FALSE(r) << wrong.dump();
        EXPECT_NE(r.error().message().find("invalid type"), std::string::npos) << r.error().message();
    }
}

TEST(LineweightTest, Names) {
    EXPECT_EQ(Lineweight::ByLayer.name(), "ByLayer");
    EXPECT_EQ(Lineweight::ByBlock.name(), "ByBlock");
    EXPECT_EQ(Lineweight::Default.name(), "Default");
    const std::vector<std::pair<std::uint16_t, std::string>> widths{
        {25, "0.25 mm"}, {100, "1 mm"}, {0, "0 mm"}, {211, "2.11 mm"}, {5, "0.05 mm"}, {13, "0.13 mm"}, {106, "1.06 mm"}};
    for (const auto& [n, text] : widths) EXPECT_EQ(Lineweight::mm100(n).name(), text);
    EXPECT_EQ(Transparency::ByLayer.name(), "ByLayer");
    EXPECT_EQ(Transparency::percent(0).name(), "0");
    EXPECT_EQ(Transparency::percent(50).name(), "50");
}

TEST(LineweightTest, JsonForms) {
    EXPECT_EQ(record::write_text(Lineweight::ByLayer), "\"byLayer\"");
    EXPECT_EQ(record::write_text(Lineweight::mm100(25)), "{\"mm100\":25}");
    EXPECT_EQ(record::to_value(Lineweight::Default), json("default"));

    struct Case {
        json in;
        std::optional<Lineweight> want;
        const char* error = nullptr;
    };
    const std::vector<Case> cases{
        {json("byBlock"), Lineweight::ByBlock},
        {json{{"byLayer", nullptr}}, Lineweight::ByLayer},
        {json{{"mm100", 65535}}, Lineweight::mm100(65535)},
        {json{{"mm100", 65536}}, std::nullopt, "invalid value"},
        {json{{"mm100", 2.5}}, std::nullopt, "invalid type"},
        {json("mm100"), std::nullopt, nullptr},
        {json("ByLayer"), std::nullopt, "unknown variant `ByLayer`, expected one of `byLayer`, `byBlock`, `default`, `mm100`"},
        {json{{"mm100", 1}, {"default", nullptr}}, std::nullopt, nullptr},
        {json(3), std::nullopt, nullptr},
        {json(true), std::nullopt, nullptr},
        {json(nullptr), std::nullopt, nullptr},
        {json::array(), std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const auto r = record::read<Lineweight>(c.in);
        if (c.want) {
            ASSERT_TRUE(r) << c.in.dump() << ": " << r.error().message();
            EXPECT_EQ(*r, *c.want);
        } else {
            ASSERT_FALSE(r) << c.in.dump();
            if (c.error) {
                EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
            }
        }
    }
    EXPECT_EQ(record::write_text(Transparency::percent(30)), "{\"percent\":30}");
    EXPECT_EQ(record::write_text(Transparency::ByBlock), "\"byBlock\"");
}

TEST(CommonTest, DefaultsAndEquality) {
    const Common c;
    EXPECT_EQ(c, Common{});
    EXPECT_EQ(c.layer, "0");
    EXPECT_EQ(c.linetype, "ByLayer");
    EXPECT_EQ(c.lineweight, Lineweight::ByLayer);
    EXPECT_EQ(c.extrusion, (geom::Vec3{0.0, 0.0, 1.0}));
    Common nan = c;
    nan.ltscale = std::nan("");
    EXPECT_NE(nan, nan);
}

TEST(CommonTest, JsonTextLeavesOutEmptyScalesAndXdata) {
    Common c;
    EXPECT_EQ(record::write_text(c),
              "{\"layer\":\"0\",\"color\":{\"kind\":\"byLayer\"},\"linetype\":\"ByLayer\",\"lineweight\":\"byLayer\","
              "\"ltscale\":1.0,\"transparency\":\"byLayer\",\"visible\":true,\"thickness\":0.0,"
              "\"extrusion\":{\"x\":0.0,\"y\":0.0,\"z\":1.0},\"plotStyle\":\"ByLayer\"}");
    c.xdata.push_back({1001, "APP"});
    EXPECT_TRUE(record::write_text(c).ends_with(",\"xdata\":[{\"code\":1001,\"value\":\"APP\"}]}"));
    c.ltscale = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(finite::Check{}.visit(c));
}

TEST(CommonTest, MatchesLayoutOrientation) {
    const RawTag app{1001, " acadannopo "};
    struct Case {
        std::vector<RawTag> xdata;
        bool want;
    };
    const std::vector<Case> cases{
        {{app, {1070, " 1 "}}, true},
        {{app, {1070, "0"}}, false},
        {{app, {1070, "-3"}}, true},
        {{app, {1070, "+1"}}, true},
        {{app, {1070, "1.0"}}, false},
        {{app, {1070, "one"}}, false},
        {{app, {1001, "OTHER"}, {1070, "1"}}, false},
        {{app, {1000, "x"}, {1070, "1"}}, true},
        {{{1070, "1"}, app}, false},
        {{}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Common c;
        c.xdata = cases[i].xdata;
        EXPECT_EQ(c.matches_layout_orientation(), cases[i].want) << "case " << i;
    }
}

TEST(EntityKindTest, TypeNamesAndOleFrames) {
    EXPECT_EQ(EntityKind{Insert{}}.type_name(), "Block Reference");
    EXPECT_EQ(EntityKind{Unknown{}}.type_name(), "Proxy");
    EXPECT_EQ(EntityKind{Image{}}.type_name(), "Raster Image");
    EXPECT_EQ(EntityKind{Line{}}.tag(), "line");
    for (auto [type, ole] : {std::pair{"ole2frame", true}, {"Ole2Frame", true}, {"OLE2FRAME ", false}, {"OLEFRAME", false}})
        EXPECT_EQ((Unknown{type, {}}.is_ole_frame()), ole) << type;
}

TEST(EntityKindTest, WritesTagFirstInTextAndSortedInValues) {
    const EntityKind line{Line{{1.0, 2.0, 0.0}, {3.0, 4.0, 0.0}}};
    EXPECT_EQ(record::write_text(line),
              "{\"type\":\"line\",\"a\":{\"x\":1.0,\"y\":2.0,\"z\":0.0},\"b\":{\"x\":3.0,\"y\":4.0,\"z\":0.0}}");
    EXPECT_EQ(record::to_value(line).dump(),
              "{\"a\":{\"x\":1.0,\"y\":2.0,\"z\":0.0},\"b\":{\"x\":3.0,\"y\":4.0,\"z\":0.0},\"type\":\"line\"}");
    const EntityKind unknown{Unknown{"ACAD_PROXY_ENTITY", {}}};
    EXPECT_EQ(record::write_text(unknown), "{\"type\":\"unknown\",\"dxf_type\":\"ACAD_PROXY_ENTITY\",\"tags\":[]}");
}

TEST(EntityKindTest, ReadsBackWhatItWrites) {
    Dimension dim;
    dim.kind = DimKind::linear(0.5);
    dim.overrides["textHeight"] = 2;
    Table table;
    table.col_widths = {1.0, 2.0};
    table.row_heights = {0.5};
    table.title = true;
    geom::Spline spline;
    spline.degree = 1;
    spline.knots = {0, 0, 1, 1};
    spline.control = {{0, 0}, {1, 1}};
    Image image;
    image.path = "a.png";
    const std::vector<EntityKind> kinds{
        Line{{1, 2, 3}, {4, 5, 6}}, spline, Insert{"B", {1, 2, 0}}, dim, image, table,
        Unknown{"OLE2FRAME", {{1, "x"}, {5, "1F"}}}};
    for (const EntityKind& k : kinds) {
        const auto back = record::read<EntityKind>(record::to_value(k));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(*back, k) << record::write_text(k);
        EXPECT_TRUE(finite::Check{}.visit(k));
    }
}

TEST(EntityKindTest, ReadErrors) {
    struct Case {
        json in;
        const char* error;
    };
    const std::vector<Case> cases{
        {json{{"type", "Line"}},
         "unknown variant `Line`, expected one of `line`, `point`, `circle`, `arc`, `ellipse`, `lwPolyline`, "
         "`polyline3d`, `spline`, `helix`, `ray`, `xLine`, `text`, `mText`, `attDef`, `insert`, `dimension`, "
         "`mLine`, `leader`, `mLeader`, `hatch`, `solid`, `trace`, `face3d`, `polyfaceMesh`, `region`, "
         "`viewport`, `image`, `wipeout`, `table`, `tolerance`, `unknown`"},
        {json{{"type", 1}}, "invalid type"},
        {json{{"a", {{"x", 0}, {"y", 0}, {"z", 0}}}}, "missing field `type`"},
        {json("line"), "invalid type"},
        {json(3), "invalid type"},
        {json(nullptr), "invalid type"},
        {json::array(), "missing field `type`"},
        {json{{"type", "unknown"}, {"dxf_type", "X"}}, "missing field `tags`"},
        {json{{"type", "dimension"}, {"kind", "aligned"}, {"defpt", {{"x", 0}, {"y", 5}, {"z", 0}}}},
         "missing field `textMid`"},
    };
    for (const Case& c : cases) {
        const auto r = record::read<EntityKind>(c.in);
        ASSERT_FALSE(r) << c.in.dump();
        EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
    }
}

TEST(EntityKindTest, ReaderSkipsUnknownKeysAndTakesTheArrayForm) {
    const json obj = {{"type", "line"}, {"layer", "X"}, {"a", {{"x", 1}, {"y", 0}, {"z", 0}}},
                      {"b", {{"x", 2}, {"y", 0}, {"z", 0}}}};
    const auto line = record::read<EntityKind>(obj);
    ASSERT_TRUE(line) << line.error().message();
    EXPECT_EQ(std::get<Line>(*line).b.x, 2.0);

    const json point = {{"x", 0}, {"y", 0}, {"z", 0}};
    EXPECT_TRUE(record::read<EntityKind>(json::array({"line", point, point})));
    EXPECT_FALSE(record::read<EntityKind>(json::array({"line", point})));
    EXPECT_FALSE(record::read<EntityKind>(json::array({"line", point, point, point})));
}

TEST(EntityKindTest, NonFiniteNumbersWriteNullAndFailTheReadBack) {
    const EntityKind line{Line{{0, 0, 0}, {std::numeric_limits<double>::infinity(), 0, 0}}};
    EXPECT_NE(record::write_text(line).find("\"x\":null"), std::string::npos);
    EXPECT_FALSE(record::read<EntityKind>(record::to_value(line)));
    EXPECT_FALSE(finite::Check{}.visit(line));
}

TEST(DimensionTest, KindJsonForms) {
    struct Case {
        json in;
        std::optional<DimKind> want;
        const char* error = nullptr;
    };
    const std::vector<Case> cases{
        {json("aligned"), DimKind::plain(DimKind::Kind::Aligned)},
        {json{{"aligned", json::object()}}, DimKind::plain(DimKind::Kind::Aligned)},
        {json{{"aligned", nullptr}}, DimKind::plain(DimKind::Kind::Aligned)},
        {json{{"linear", {{"rotation", 1}, {"extra", true}}}}, DimKind::linear(1.0)},
        {json{{"ordinate", {{"x_type", true}}}}, DimKind::ordinate(true)},
        {json("Aligned"), std::nullopt,
         "unknown variant `Aligned`, expected one of `linear`, `aligned`, `angular`, `angular3P`, `diameter`, "
         "`radius`, `ordinate`, `arcLength`"},
        {json("linear"), std::nullopt, "struct variant"},
        {json{{"linear", json::object()}}, std::nullopt, "missing field `rotation`"},
        {json{{"linear", {{"rotation", 0}}}, {"aligned", nullptr}}, std::nullopt, "map with a single key"},
        {json(5), std::nullopt, "string or map"},
    };
    for (const Case& c : cases) {
        const auto r = record::read<DimKind>(c.in);
        if (c.want) {
            ASSERT_TRUE(r) << c.in.dump() << ": " << r.error().message();
            EXPECT_EQ(*r, *c.want) << c.in.dump();
        } else {
            ASSERT_FALSE(r) << c.in.dump();
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
        }
    }
    EXPECT_EQ(record::write_text(DimKind::ordinate(false)), "{\"ordinate\":{\"x_type\":false}}");
    EXPECT_EQ(record::write_text(DimKind::plain(DimKind::Kind::Angular3P)), "\"angular3P\"");
}

TEST(DimensionTest, MinimalObjectReadsWithDefaults) {
    const json in = {{"type", "dimension"}, {"kind", "aligned"}, {"defpt", {{"x", 0}, {"y", 5}, {"z", 0}}},
                     {"textMid", {{"x", 5}, {"y", 5}, {"z", 0}}}};
    const auto r = record::read<EntityKind>(in);
    ASSERT_TRUE(r) << r.error().message();
    const Dimension& d = doc::kind_get<Dimension>(*r);
    EXPECT_EQ(d.style, "Standard");
    EXPECT_FALSE(d.block);
    const std::string text = record::write_text(*r);
    EXPECT_NE(text.find("\"block\":null,\"insertionPoint\""), std::string::npos) << text;
    EXPECT_EQ(text.find("overrides"), std::string::npos) << text;
}

TEST(EntityKindTest, TransformMovesLinesAndSplines) {
    EntityKind line{Line{{1, 0, 7}, {2, 0, 7}}};
    line.transform(geom::Mat3::translate({10, 20}));
    EXPECT_EQ(std::get<Line>(line).a, (geom::Vec3{11, 20, 7}));
    geom::Spline s;
    s.degree = 1;
    s.knots = {0, 0, 1, 1};
    s.control = {{0, 0}, {1, 0}};
    EntityKind spline{s};
    spline.transform(geom::Mat3::translate({0, 5}));
    EXPECT_EQ(doc::kind_get<geom::Spline>(spline).control[1], (geom::Vec2{1, 5}));
}

}  // namespace
}  // namespace quorvane::doc
