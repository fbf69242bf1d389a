#include "quorvane/doc/entities/dimension.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

constexpr double PI = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

json pt(double x, double y, double z = 0) { return {{"x", x}, {"y", y}, {"z", z}}; }

// The smallest dimension object: the three required keys.
json minimal() { return {{"type", "dimension"}, {"kind", "aligned"}, {"defpt", pt(0, 5)}, {"textMid", pt(5, 5)}}; }

json with(json j, const std::string& key, json value) {
    j[key] = std::move(value);
    return j;
}

json without(json j, const std::string& key) {
    j.erase(key);
    return j;
}

std::expected<Dimension, record::Error> read_dim(const json& j) {
    auto r = record::read<EntityKind>(j);
    if (!r) return std::unexpected(r.error());
    return doc::kind_get<Dimension>(*r);
}

std::string text_of(const Dimension& d) { return record::write_text(EntityKind{d}); }

constexpr const char* ZERO = R"({"x":0.0,"y":0.0,"z":0.0})";

TEST(DimensionJsonTest, MinimalObjectWritesEveryKeyInOrder) {
    const auto d = read_dim(minimal());
    ASSERT_TRUE(d) << d.error().message();
    EXPECT_EQ(d->style, "Standard");
    EXPECT_TRUE(d->assoc.empty());
    EXPECT_TRUE(d->marks.is_empty());
    const std::string z = ZERO;
    EXPECT_EQ(text_of(*d), R"({"type":"dimension","kind":"aligned","defpt":{"x":0.0,"y":5.0,"z":0.0},)"
                           R"("textMid":{"x":5.0,"y":5.0,"z":0.0},"p13":)" + z + R"(,"p14":)" + z +
                               R"(,"p15":)" + z + R"(,"p16":)" + z +
                               R"(,"text":"","style":"Standard","measurement":0.0,"textRotation":0.0,)"
                               R"("userTextPos":false,"block":null,"insertionPoint":)" + z + "}");
}

TEST(DimensionJsonTest, ReadCases) {
    struct Case {
        std::string name;
        json in;
        const char* error;  // nullptr: the read succeeds
    };
    const std::vector<Case> cases{
        {"no textMid", without(minimal(), "textMid"), "missing field `textMid`"},
        {"no kind", without(minimal(), "kind"), "missing field `kind`"},
        {"no defpt", without(minimal(), "defpt"), "missing field `defpt`"},
        {"kind in capitals", with(minimal(), "kind", "Aligned"),
         "unknown variant `Aligned`, expected one of `linear`, `aligned`, `angular`, `angular3P`, `diameter`, "
         "`radius`, `ordinate`, `arcLength`"},
        {"unknown kind key", with(minimal(), "kind", json{{"chord", nullptr}}), "unknown variant `chord`"},
        {"linear as a string", with(minimal(), "kind", "linear"), "struct variant"},
        {"linear without rotation", with(minimal(), "kind", json{{"linear", json::object()}}),
         "missing field `rotation`"},
        {"two kind keys", with(minimal(), "kind", json{{"linear", {{"rotation", 0}}}, {"aligned", nullptr}}),
         "map with a single key"},
        {"kind a number", with(minimal(), "kind", 3), "string or map"},
        {"point not an object", with(minimal(), "p13", "origin"), "invalid type"},
        {"block a number", with(minimal(), "block", 5), "invalid type"},
        {"overrides an array", with(minimal(), "overrides", json::array()), "invalid type"},
        {"unknown keys skipped", with(with(minimal(), "layer", "X"), "color", 3), nullptr},
        {"null block", with(minimal(), "block", nullptr), nullptr},
        {"aligned with an empty body", with(minimal(), "kind", json{{"aligned", json::object()}}), nullptr},
    };
    for (const Case& c : cases) {
        const auto r = read_dim(c.in);
        if (c.error == nullptr) {
            EXPECT_TRUE(r) << c.name << ": " << r.error().message();
        } else {
            ASSERT_FALSE(r) << c.name;
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << c.name << ": " << r.error().message();
        }
    }
}

TEST(DimensionJsonTest, OverridesAreWrittenInKeyOrderAndKeepIntegers) {
    Dimension d;
    d.overrides["textHeight"] = 2.5;
    d.overrides["arrowSize"] = 1;
    d.overrides["Zeta"] = "upper case sorts first";
    const std::string text = text_of(d);
    EXPECT_NE(text.find(R"("insertionPoint":{"x":0.0,"y":0.0,"z":0.0},"overrides":{"Zeta":"upper case sorts first",)"
                        R"("arrowSize":1,"textHeight":2.5}})"),
              std::string::npos)
        << text;
    const json value = record::to_value(EntityKind{d});
    EXPECT_EQ(value.at("overrides").dump(), R"({"Zeta":"upper case sorts first","arrowSize":1,"textHeight":2.5})");
    const auto back = read_dim(value);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, d);
}

TEST(DimensionJsonTest, KindsRoundTrip) {
    using K = DimKind::Kind;
    const std::vector<std::pair<DimKind, std::string>> kinds{
        {DimKind::linear(0.5235987755982988), R"({"linear":{"rotation":0.5235987755982988}})"},
        {DimKind::ordinate(true), R"({"ordinate":{"x_type":true}})"},
        {DimKind::plain(K::Aligned), R"("aligned")"},
        {DimKind::plain(K::Angular), R"("angular")"},
        {DimKind::plain(K::Angular3P), R"("angular3P")"},
        {DimKind::plain(K::Diameter), R"("diameter")"},
        {DimKind::plain(K::Radius), R"("radius")"},
        {DimKind::plain(K::ArcLength), R"("arcLength")"},
    };
    for (const auto& [kind, text] : kinds) {
        EXPECT_EQ(record::write_text(kind), text);
        const auto back = record::read_text<DimKind>(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, kind) << text;
    }
}

TEST(DimensionJsonTest, Associations) {
    struct Case {
        json in;
        const char* out;    // the text written back, when the read succeeds
        const char* error;  // a piece of the error, when it fails
    };
    const auto assoc = [](json snap) { return json{{"point", "p13"}, {"handle", 42}, {"snap", std::move(snap)}}; };
    const std::vector<Case> cases{
        {assoc("end"), R"({"point":"p13","handle":42,"snap":"end"})", nullptr},
        {assoc(json{{"mid", nullptr}}), R"({"point":"p13","handle":42,"snap":"mid"})", nullptr},
        {assoc(json{{"center", json::object()}}), R"({"point":"p13","handle":42,"snap":"center"})", nullptr},
        {assoc(json{{"onCircle", {0.5}}}), R"({"point":"p13","handle":42,"snap":{"onCircle":{"angle":0.5}}})",
         nullptr},
        {assoc(json{{"intersection", {{"other", 17}, {"extra", 1}}}}),
         R"({"point":"p13","handle":42,"snap":{"intersection":{"other":17}}})", nullptr},
        {assoc(json{{"vertex", {{"index", 0}}}}), R"({"point":"p13","handle":42,"snap":{"vertex":{"index":0}}})",
         nullptr},
        {json{{"point", "textMid"}, {"handle", 1}, {"snap", "start"}},
         R"({"point":"textMid","handle":1,"snap":"start"})", nullptr},
        {json{{"point", "p13"}, {"handle", 42}}, nullptr, "missing field `snap`"},
        {assoc("onCircle"), nullptr, "struct variant"},
        {assoc(json{{"onCircle", json::object()}}), nullptr, "missing field `angle`"},
        {assoc(json{{"vertex", {{"index", -1}}}}), nullptr, "invalid value"},
        {assoc(json{{"vertex", {{"index", 2.5}}}}), nullptr, "invalid type"},
        {assoc(json{{"mid", 1}}), nullptr, "unit variant"},
        {assoc(json{{"mid", nullptr}, {"end", nullptr}}), nullptr, "map with a single key"},
        {json{{"point", "p13"}, {"handle", "2A"}, {"snap", "end"}}, nullptr, "invalid type"},
        {assoc("Start"), nullptr,
         "unknown variant `Start`, expected one of `start`, `end`, `mid`, `center`, `onCircle`, `intersection`, "
         "`vertex`"},
    };
    for (const Case& c : cases) {
        const auto r = record::read<DimAssoc>(c.in);
        if (c.out != nullptr) {
            ASSERT_TRUE(r) << c.in.dump() << ": " << r.error().message();
            EXPECT_EQ(record::write_text(*r), c.out);
            EXPECT_EQ(record::read<DimAssoc>(record::to_value(*r)), r) << c.in.dump();
        } else {
            ASSERT_FALSE(r) << c.in.dump();
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
        }
    }
}

TEST(DimensionJsonTest, MarksAreWrittenOnlyWhenOneIsSet) {
    struct Case {
        json marks;
        const char* written;  // the "marks" key and value, "" when left out; nullptr when the read fails
    };
    const std::vector<Case> cases{
        {json::object(), ""},
        {json{{"breaks", json::array()}}, ""},
        {json{{"oblique", nullptr}, {"jogLine", nullptr}}, ""},
        {json{{"oblique", 0}}, R"("marks":{"oblique":0.0})"},
        {json{{"inspect", json::object()}}, R"("marks":{"inspect":{"shape":0,"label":"","rate":""}})"},
        {json{{"jogged", json::object()}},
         R"("marks":{"jogged":{"center":{"x":0.0,"y":0.0,"z":0.0},"jog":{"x":0.0,"y":0.0,"z":0.0}}})"},
        {json{{"breaks", {{{"size", 2}}}}},
         R"("marks":{"breaks":[{"at":{"x":0.0,"y":0.0,"z":0.0},"size":2.0,"auto":false}]})"},
        {json{{"jogLine", pt(1, 2)}, {"oblique", 0.5}},
         R"("marks":{"oblique":0.5,"jogLine":{"x":1.0,"y":2.0,"z":0.0}})"},
        {json{{"inspect", {{"shape", 256}}}}, nullptr},
        {json{{"breaks", json::object()}}, nullptr},
    };
    for (const Case& c : cases) {
        const auto d = read_dim(with(minimal(), "marks", c.marks));
        if (c.written == nullptr) {
            EXPECT_FALSE(d) << c.marks.dump();
            continue;
        }
        ASSERT_TRUE(d) << c.marks.dump() << ": " << d.error().message();
        const std::string text = text_of(*d);
        if (*c.written == '\0') {
            EXPECT_TRUE(d->marks.is_empty()) << c.marks.dump();
            EXPECT_EQ(text.find("marks"), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find(std::string(c.written) + "}"), std::string::npos) << text;
        }
    }
}

TEST(DimensionJsonTest, NonFiniteCheckWalksEveryWrittenNumber) {
    struct Case {
        std::string name;
        Dimension dim;
        bool finite;
    };
    std::vector<Case> cases;
    const auto add = [&](std::string name, bool finite, auto change) {
        Dimension d;
        change(d);
        cases.push_back({std::move(name), std::move(d), finite});
    };
    add("plain", true, [](Dimension&) {});
    add("unused p16 with NaN x", false, [](Dimension& d) { d.arc_point.x = NaN; });
    add("infinite text rotation", false, [](Dimension& d) {
        d.kind = DimKind::ordinate(true);
        d.text_rotation = INF;
    });
    add("NaN linear rotation", false, [](Dimension& d) { d.kind = DimKind::linear(NaN); });
    add("NaN oblique", false, [](Dimension& d) { d.marks.oblique = NaN; });
    add("third break size", false, [](Dimension& d) { d.marks.breaks = {{}, {}, {{}, INF, false}}; });
    add("nested override", false, [](Dimension& d) { d.overrides["scale"] = json::array({1.0, NaN}); });
    add("on-circle angle", false, [](Dimension& d) { d.assoc = {{"p13", Handle{1}, AssocSnap::on_circle(NaN)}}; });
    add("inspection label", true, [](Dimension& d) { d.marks.inspect = Inspection{2, "any text", "100%"}; });
    for (const Case& c : cases) EXPECT_EQ(finite::Check{}.visit(EntityKind{c.dim}), c.finite) << c.name;
}

TEST(DimensionJsonTest, Equality) {
    Dimension a;
    a.assoc = {{"p13", Handle{1}, AssocSnap::plain(AssocSnap::Kind::End)},
               {"p14", Handle{2}, AssocSnap::plain(AssocSnap::Kind::End)}};
    Dimension b = a;
    EXPECT_EQ(a, b);
    std::swap(b.assoc[0], b.assoc[1]);
    EXPECT_NE(a, b);
    a.measurement = NaN;
    const Dimension copy = a;
    EXPECT_NE(copy, a);
}

// --- operations -----------------------------------------------------------------------

Dimension marked() {
    Dimension d;
    d.kind = DimKind::linear(0.5);
    d.defpt = {1, 0, 3};
    d.text_mid = {2, 0, 3};
    d.first_measured = {3, 0, 3};
    d.second_measured = {4, 0, 3};
    d.third_measured = {5, 0, 3};
    d.arc_point = {6, 0, 3};
    d.text_rotation = 0.25;
    d.insertion_point = {7, 7, 7};
    d.block = "*D1";
    d.marks.oblique = 0.25;
    d.marks.jog_line = geom::Vec3{1, 1, 3};
    d.marks.jogged = JoggedRadius{{2, 2, 3}, {3, 3, 3}};
    d.marks.breaks = {{{1, 2, 3}, 0.5, true}};
    return d;
}

TEST(DimensionOpsTest, Transform) {
    struct Case {
        std::string name;
        geom::Mat3 m;
        double rotation;  // of the linear kind afterwards
        std::optional<double> oblique;
        geom::Vec2 first_measured;
        geom::Vec2 jog;       // the jogged radius's jog point
        double break_size;
    };
    const std::vector<Case> cases{
        {"identity", geom::Mat3::identity(), 0.5, 0.25, {3, 0}, {3, 3}, 0.5},
        {"quarter turn", geom::Mat3::rotate(PI / 2), 0.5 + PI / 2, 0.25 + PI / 2, {0, 3}, {-3, 3}, 0.5},
        {"double size", geom::Mat3::scale(2), 0.5, 0.25, {6, 0}, {6, 6}, 1.0},
        // rot 0: the linear rotation keeps its value; the oblique lines turn to rot - oblique.
        {"mirror in x", geom::Mat3::scale(1, -1), 0.5, 2 * PI - 0.25, {3, 0}, {3, -3}, 0.5},
        // rot pi: a mirror in the y axis turns the oblique lines to pi - oblique.
        {"mirror in y", geom::Mat3::scale(-1, 1), 0.5 + PI, PI - 0.25, {-3, 0}, {-3, 3}, 0.5},
    };
    for (const Case& c : cases) {
        Dimension d = marked();
        transform(d, Xform(c.m));
        EXPECT_NEAR(d.kind.rotation(), c.rotation, 1e-12) << c.name;
        ASSERT_TRUE(d.marks.oblique) << c.name;
        EXPECT_NEAR(*d.marks.oblique, *c.oblique, 1e-12) << c.name;
        EXPECT_NEAR(d.first_measured.x, c.first_measured.x, 1e-12) << c.name;
        EXPECT_NEAR(d.first_measured.y, c.first_measured.y, 1e-12) << c.name;
        EXPECT_NEAR(d.marks.jogged->jog.x, c.jog.x, 1e-12) << c.name;
        EXPECT_NEAR(d.marks.jogged->jog.y, c.jog.y, 1e-12) << c.name;
        EXPECT_EQ(d.marks.breaks[0].size, c.break_size) << c.name;
        EXPECT_TRUE(d.marks.breaks[0].is_auto) << c.name;
        EXPECT_FALSE(d.block) << c.name;
        // Carried unchanged, z included.
        EXPECT_EQ(d.first_measured.z, 3.0) << c.name;
        EXPECT_EQ(d.text_rotation, 0.25) << c.name;
        EXPECT_EQ(d.insertion_point, (geom::Vec3{7, 7, 7})) << c.name;
    }
}

TEST(DimensionOpsTest, IdentityNormalisesTheLinearRotationOnly) {
    Dimension d;
    d.kind = DimKind::linear(-PI / 2);
    d.marks.oblique = 7.0;
    transform(d, Xform(geom::Mat3::identity()));
    EXPECT_NEAR(d.kind.rotation(), 3 * PI / 2, 1e-12);
    EXPECT_NEAR(*d.marks.oblique, 7.0 - 2 * PI, 1e-12);

    Dimension ord;
    ord.kind = DimKind::ordinate(true);
    transform(ord, Xform(geom::Mat3::rotate(1.0)));
    EXPECT_EQ(ord.kind, DimKind::ordinate(true));
}

TEST(DimensionOpsTest, ScaleHeightsMovesEveryPointAndDropsTheBlock) {
    Dimension d = marked();
    scale_heights(d, ZScale{1.0, 2.0});
    for (const geom::Vec3& p : {d.defpt, d.text_mid, d.first_measured, d.second_measured, d.third_measured, d.arc_point, *d.marks.jog_line,
                                d.marks.jogged->center, d.marks.jogged->jog, d.marks.breaks[0].at})
        EXPECT_EQ(p.z, 5.0);
    EXPECT_EQ(d.insertion_point.z, 7.0);
    EXPECT_FALSE(d.block);
}

TEST(DimensionOpsTest, GripsAndPrimitives) {
    const Dimension d = marked();
    std::vector<geom::Vec2> g;
    grips(d, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{3, 0}, {4, 0}, {1, 0}, {2, 0}}));
    std::vector<Prim> p;
    prims(d, p);
    EXPECT_EQ(p, (std::vector<Prim>{Prim::point({1, 0})}));
}

}  // namespace
}  // namespace quorvane::doc
