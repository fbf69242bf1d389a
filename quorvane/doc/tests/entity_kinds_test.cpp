#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "entity_samples.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;
namespace json_text = quorvane::json;

// The committed form of every kind, one line per alternative in alternative
// order: {"display":<the kind's name for people>,"kind":<its JSON text>}. Files
// written by earlier versions hold these texts, so a change here is a change
// of the file format and must be made on purpose: with QV_WRITE_FIXTURES=1 the
// test writes the fixture afresh instead, for review.
const char* const KINDS_FIXTURE = QV_SOURCE_DIR "/quorvane/doc/tests/fixtures/entity_kinds.json";

std::string fixture_line(const EntityKind& k) {
    return "{\"display\":" + json_text::quote(k.type_name()) + ",\"kind\":" + record::write_text(k) + "}";
}

TEST(EntityKindsTest, EveryKindKeepsItsCommittedForm) {
    const auto kinds = testing::one_of_each_kind();
    ASSERT_EQ(kinds.size(), 31u);
    std::string want = "[\n";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].index(), i);
        want += fixture_line(kinds[i]) + (i + 1 < kinds.size() ? ",\n" : "\n");
    }
    want += "]\n";
    if (const char* w = std::getenv("QV_WRITE_FIXTURES"); w != nullptr && std::string_view{w} == "1") {
        std::ofstream(KINDS_FIXTURE, std::ios::binary) << want;
        GTEST_SKIP() << "wrote " << KINDS_FIXTURE;
    }
    std::ifstream in(KINDS_FIXTURE, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << KINDS_FIXTURE;
    const std::string committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto parsed = json_text::parse(committed);
    ASSERT_TRUE(parsed && parsed->is_array() && parsed->size() == kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // What the committed text reads as is the sample itself.
        const auto read = record::read<EntityKind>((*parsed)[i].at("kind"));
        ASSERT_TRUE(read) << i << ": " << read.error().message();
        EXPECT_EQ(*read, kinds[i]) << i;
        EXPECT_EQ((*parsed)[i].at("display").get<std::string>(), kinds[i].type_name()) << i;
    }
    EXPECT_EQ(committed, want);
}

TEST(EntityKindsTest, SharedRecordsStayApartByAlternative) {
    const RayLine r{{1, 2, 0}, {1, 0, 0}};
    const EntityKind ray{std::in_place_index<EntityKind::RayKind>, r};
    const EntityKind xline{std::in_place_index<EntityKind::XLineKind>, r};
    EXPECT_NE(ray, xline);
    json a = record::to_value(ray);
    json b = record::to_value(xline);
    EXPECT_EQ(a["type"], "ray");
    EXPECT_EQ(b["type"], "xLine");
    a.erase("type");
    b.erase("type");
    EXPECT_EQ(a, b);
    EXPECT_EQ(record::read<EntityKind>(record::to_value(xline))->index(), EntityKind::XLineKind);

    const Solid s{};
    const EntityKind solid{std::in_place_index<EntityKind::SolidKind>, s};
    const EntityKind trace{std::in_place_index<EntityKind::TraceKind>, s};
    EXPECT_NE(solid, trace);
    EXPECT_EQ(record::read<EntityKind>(record::to_value(trace))->index(), EntityKind::TraceKind);
}

// Both writers give the same keys and values; the text puts "type" first.
TEST(EntityKindsTest, EveryKindReadsBackEqualFromBothWriters) {
    for (const EntityKind& k : testing::one_of_each_kind()) {
        SCOPED_TRACE(std::string(k.tag()));
        EXPECT_TRUE(finite::Check{}.visit(k));
        const json value = record::to_value(k);
        const auto back = record::read<EntityKind>(value);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(*back, k);

        const std::string text = record::write_text(k);
        EXPECT_TRUE(text.starts_with("{\"type\":\"" + std::string(k.tag()) + "\"")) << text;
        EXPECT_EQ(json::parse(text), value);
        const auto from_text = record::read_text<EntityKind>(text);
        ASSERT_TRUE(from_text) << from_text.error().message();
        EXPECT_EQ(*from_text, k);
    }
}

TEST(EntityKindsTest, ValueWriterSortsKeys) {
    const EntityKind circle{Circle{{1, 2, 0}, 3}};
    EXPECT_EQ(record::to_value(circle).dump(),
              R"({"center":{"x":1.0,"y":2.0,"z":0.0},"radius":3.0,"type":"circle"})");
    EXPECT_EQ(record::write_text(circle), R"({"type":"circle","center":{"x":1.0,"y":2.0,"z":0.0},"radius":3.0})");
    const EntityKind arc{Arc{{0, 0, 0}, 1, 0, 1}};
    std::vector<std::string> keys;
    const json value = record::to_value(arc);
    for (const auto& [key, v] : value.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"center", "end", "radius", "start", "type"}));
}

// Every float of a kind's JSON form, as a path of keys and indices.
void float_paths(const json& v, json::json_pointer at, std::vector<json::json_pointer>& out) {
    if (v.is_number_float()) {
        out.push_back(at);
    } else if (v.is_object()) {
        for (const auto& [key, child] : v.items()) float_paths(child, at / key, out);
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) float_paths(v[i], at / i, out);
    }
}

// Each number of each kind in turn becomes NaN through the JSON value; the
// kind still reads, and the non-finite check reports it.
TEST(EntityKindsTest, NonFiniteCheckReachesEveryNumber) {
    for (const EntityKind& k : testing::one_of_each_kind()) {
        SCOPED_TRACE(std::string(k.tag()));
        const json value = record::to_value(k);
        std::vector<json::json_pointer> paths;
        float_paths(value, json::json_pointer{}, paths);
        if (k.index() != EntityKind::UnknownKind) {
            EXPECT_FALSE(paths.empty());
        }
        for (const auto& path : paths) {
            for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
                json edited = value;
                edited[path] = bad;
                const auto read = record::read<EntityKind>(edited);
                ASSERT_TRUE(read) << path.to_string() << ": " << read.error().message();
                EXPECT_FALSE(finite::Check{}.visit(*read)) << path.to_string();
                EXPECT_NE(record::write_text(*read).find("null"), std::string::npos) << path.to_string();
            }
        }
    }
}

TEST(EntityKindsTest, ArrayForm) {
    const json p = {{"x", 1}, {"y", 2}, {"z", 0}};
    struct Case {
        json in;
        bool ok;
    };
    const std::vector<Case> cases{
        {json::array({"circle", p, 5}), true},
        {json::array({"circle", p}), false},
        {json::array({"circle", p, 5, 1}), false},
        {json::array({"point", p}), true},
        {json::array({"xLine", p, p}), true},
        {json::array({1, p, 5}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(bool(record::read<EntityKind>(c.in)), c.ok) << c.in.dump();
    const auto point = record::read<EntityKind>(json::array({"point", p}));
    EXPECT_EQ(std::get<Point>(*point), (Point{{1, 2, 0}, 0.0}));
    const auto xline = record::read<EntityKind>(json::array({"xLine", p, p}));
    EXPECT_EQ(xline->index(), EntityKind::XLineKind);
    const auto extra = record::read<EntityKind>(json::array({"circle", p, 5, 1}));
    EXPECT_NE(extra.error().message().find("invalid length"), std::string::npos) << extra.error().message();
}

TEST(EntityKindsTest, CurveRecordReadRules) {
    const json p = {{"x", 1}, {"y", 2}, {"z", 3}};
    struct Case {
        const char* name;
        json in;
        const char* error;  // nullptr: reads
    };
    const std::vector<Case> cases{
        {"point without angle", {{"type", "point"}, {"p", p}}, nullptr},
        {"arc without end", {{"type", "arc"}, {"center", p}, {"radius", 1}, {"start", 0}}, "missing field `end`"},
        {"arc without start and end", {{"type", "arc"}, {"center", p}, {"radius", 1}}, "missing field `start`"},
        {"unknown key skipped", {{"type", "line"}, {"A", "x"}, {"a", p}, {"b", p}}, nullptr},
        {"radius as text", {{"type", "circle"}, {"center", p}, {"radius", "5"}}, "invalid type"},
        {"radius as null", {{"type", "circle"}, {"center", p}, {"radius", nullptr}}, "invalid type"},
        {"point without z", {{"type", "point"}, {"p", {{"x", 1}, {"y", 2}}}}, "missing field `z`"},
        {"ellipse without ratio",
         {{"type", "ellipse"}, {"center", p}, {"major", p}, {"start", 0}, {"end", 1}},
         "missing field `ratio`"},
    };
    for (const Case& c : cases) {
        const auto r = record::read<EntityKind>(c.in);
        if (!c.error) {
            EXPECT_TRUE(r) << c.name << ": " << r.error().message();
        } else {
            ASSERT_FALSE(r) << c.name;
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << c.name << ": " << r.error().message();
        }
    }
    const auto circle = record::read<EntityKind>(json{{"type", "circle"}, {"center", p}, {"radius", 5}});
    EXPECT_EQ(std::get<Circle>(*circle).radius, 5.0);
    // Values are kept as given: nothing normalises them.
    const EntityKind odd{Ellipse{{0, 0, 0}, {0, 0, 0}, 2.0, -1.0, 9.0}};
    EXPECT_EQ(*record::read<EntityKind>(record::to_value(odd)), odd);
}

TEST(EntityKindsTest, RepeatedKeyIsRefusedInText) {
    const auto r = record::read_text<EntityKind>(
        R"({"type":"line","a":{"x":0,"y":0,"z":0},"a":{"x":0,"y":0,"z":0},"b":{"x":1,"y":0,"z":0}})");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("duplicate field `a`"), std::string::npos) << r.error().message();
}

// A group code 0 would start a new record when the tags are written back to a
// DXF file.
TEST(EntityKindsTest, UnknownKindRefusesGroupCodeZero) {
    const json bad = {{"type", "unknown"}, {"dxf_type", "X"}, {"tags", {{{"code", 5}, {"value", "1"}}, {{"code", 0}, {"value", "LINE"}}}}};
    const auto r = record::read<EntityKind>(bad);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("group code other than 0"), std::string::npos) << r.error().message();
    const json good = {{"type", "unknown"}, {"dxf_type", "X"}, {"tags", {{{"code", 5}, {"value", "1"}}}}};
    EXPECT_TRUE(record::read<EntityKind>(good));
    const json empty = {{"type", "unknown"}, {"dxf_type", "X"}, {"tags", json::array()}};
    EXPECT_EQ(record::write_text(*record::read<EntityKind>(empty)), R"({"type":"unknown","dxf_type":"X","tags":[]})");
}

}  // namespace
}  // namespace quorvane::doc

namespace quorvane::doc {
namespace {

// A uniform scale with a move maps every kind's shape onto itself scaled, so
// each grip must land on the image of the old one, in the same order; the
// primitives keep their number. This runs every kind through the dispatch.
TEST(EntityKindsTest, UniformScaleMovesEveryGripByThePointMap) {
    const geom::Mat3 m = geom::Mat3::then_before(geom::Mat3::translate({10, -20}), geom::Mat3::scale_about({1, -3}, 2.0));
    for (const EntityKind& k : testing::one_of_each_kind()) {
        SCOPED_TRACE(std::string(k.tag()));
        EntityKind moved = k;
        moved.transform(m);
        const auto before = k.grips();
        const auto after = moved.grips();
        if (k.index() != EntityKind::UnknownKind) {
            EXPECT_FALSE(before.empty());
        }
        ASSERT_EQ(after.size(), before.size());
        // A ray's direction becomes a unit vector: its second grip moves along it.
        const bool ray = k.index() == EntityKind::RayKind || k.index() == EntityKind::XLineKind;
        for (std::size_t i = 0; i < before.size(); ++i) {
            geom::Vec2 want = m.apply(before[i]);
            if (ray && i == 1) want = after[0] + (before[1] - before[0]).normalized();
            EXPECT_NEAR(after[i].x, want.x, 1e-9) << "grip " << i;
            EXPECT_NEAR(after[i].y, want.y, 1e-9) << "grip " << i;
        }
        EXPECT_EQ(moved.prims().size(), k.prims().size());
        EXPECT_EQ(k.prims().empty(), k.index() == EntityKind::UnknownKind);
    }
}

// Scaling heights by 1 about any base changes nothing.
TEST(EntityKindsTest, UnitHeightScaleKeepsEveryKind) {
    for (const EntityKind& k : testing::one_of_each_kind()) {
        EntityKind same = k;
        same.scale_heights(5.0, 1.0);
        if (k.index() == EntityKind::DimensionKind) {
            // Its geometry block no longer matches and is dropped.
            EXPECT_FALSE(doc::kind_get<Dimension>(same).block);
            doc::kind_get<Dimension>(same).block = doc::kind_get<Dimension>(k).block;
        }
        EXPECT_EQ(same, k) << k.tag();
    }
}

}  // namespace
}  // namespace quorvane::doc
