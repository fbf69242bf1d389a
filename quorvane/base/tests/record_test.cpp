#include "quorvane/base/record_json.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace quorvane {
namespace {

enum class Shade { Light, DarkBlue };
constexpr auto record_enum(Shade) {
    return std::array{std::pair{Shade::Light, std::string_view{"light"}},
                      std::pair{Shade::DarkBlue, std::string_view{"darkBlue"}}};
}

struct Point {
    double x = 0.0, y = 0.0;
    static constexpr std::string_view record_name = "Point";
    static constexpr auto fields() { return record::fields(record::field("x", &Point::x), record::field("y", &Point::y)); }
    bool operator==(const Point&) const = default;
};

struct Sample {
    std::string name;
    std::uint8_t count = 7;
    Shade shade = Shade::Light;
    std::optional<Point> at;
    std::vector<double> values;
    static constexpr std::string_view record_name = "Sample";
    static constexpr auto fields() {
        return record::fields(record::field("name", &Sample::name), record::field("count", &Sample::count, record::dflt),
                              record::field("shade", &Sample::shade, record::dflt),
                              record::field("at", &Sample::at, record::skip_none),
                              record::field("values", &Sample::values, record::dflt));
    }
    bool operator==(const Sample&) const = default;
};

struct Dot {
    static constexpr std::string_view tag = "dot";
    Point at;
    static constexpr std::string_view record_name = "Dot";
    static constexpr auto fields() { return record::fields(record::field("at", &Dot::at)); }
    bool operator==(const Dot&) const = default;
};
struct Bar {
    static constexpr std::string_view tag = "bar";
    double length = 0.0;
    std::string label;
    static constexpr std::string_view record_name = "Bar";
    static constexpr auto fields() {
        return record::fields(record::field("length", &Bar::length), record::field("label", &Bar::label, record::dflt));
    }
    bool operator==(const Bar&) const = default;
};
using Shape = std::variant<Dot, Bar>;
constexpr std::string_view record_tag_key(const Shape*) { return "type"; }

using Loose = std::variant<double, std::string, Point>;
constexpr std::string_view record_untagged(const Loose*) { return "Loose"; }

TEST(Record, WriterKeepsDeclaredOrderAndValueSortsKeys) {
    Sample s{"b", 3, Shade::DarkBlue, Point{1, 2.5}, {0.5}};
    EXPECT_EQ(record::write_text(s), R"({"name":"b","count":3,"shade":"darkBlue","at":{"x":1.0,"y":2.5},"values":[0.5]})");
    EXPECT_EQ(json::write(record::to_value(s)),
              R"({"at":{"x":1.0,"y":2.5},"count":3,"name":"b","shade":"darkBlue","values":[0.5]})");
    s.at.reset();
    EXPECT_EQ(record::write_text(s), R"({"name":"b","count":3,"shade":"darkBlue","values":[0.5]})");
}

TEST(Record, ReadsAnyOrderSkipsUnknownKeysAndDefaults) {
    auto r = record::read_text<Sample>(R"({"zzz":[1,{"q":2}],"values":[1],"name":"n"})");
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(*r, (Sample{"n", 7, Shade::Light, std::nullopt, {1.0}}));
    auto arr = record::read_text<Point>("[1, 2]");
    ASSERT_TRUE(arr);
    EXPECT_EQ(*arr, (Point{1, 2}));
}

TEST(Record, RefusalsQuoteTheHouseTexts) {
    struct Case {
        const char* input;
        const char* message;
    } cases[] = {
        {R"({"x":1})", "missing field `y`"},
        {R"({"x":1,"y":2,"x":3})", "duplicate field `x`"},
        {"[1]", "invalid length 1, expected struct Point with 2 elements"},
        {"[1,2,3]", "invalid length 3, expected fewer elements in array"},
        {R"({"x":null,"y":0})", "invalid type: null, expected f64"},
        {R"("p")", "invalid type: string \"p\", expected struct Point"},
        {"true", "invalid type: boolean `true`, expected struct Point"},
    };
    for (const auto& c : cases) {
        auto r = record::read_text<Point>(c.input);
        ASSERT_FALSE(r) << c.input;
        EXPECT_EQ(r.error().message(), c.message) << c.input;
    }
    struct SCase {
        const char* input;
        const char* message;
    } scases[] = {
        {R"({"name":"a","count":300})", "invalid value: integer `300`, expected u8"},
        {R"({"name":"a","count":2.0})", "invalid type: floating point `2.0`, expected u8"},
        {R"({"name":"a","count":1e2})", "invalid type: floating point `100.0`, expected u8"},
        {R"({"name":"a","count":-1})", "invalid value: integer `-1`, expected u8"},
        {R"({"name":"a","shade":"dark"})", "unknown variant `dark`, expected `light` or `darkBlue`"},
        {R"({"name":3})", "invalid type: integer `3`, expected a string"},
    };
    for (const auto& c : scases) {
        auto r = record::read_text<Sample>(c.input);
        ASSERT_FALSE(r) << c.input;
        EXPECT_EQ(r.error().message(), c.message) << c.input;
    }
}

// A key the reader does not know is skipped however often it comes and
// whatever it holds; a key it reads, at any depth, is refused when repeated.
TEST(Record, RepeatedKeysAreRefusedOnlyWhereTheyAreRead) {
    struct Case {
        const char* input;
        const char* message;  // empty: read fine
    } cases[] = {
        {R"({"name":"n","note":1,"note":2})", ""},
        {R"({"name":"n","note":{"a":1,"a":2},"note":[{"b":1,"b":1}]})", ""},
        {R"({"name":"n","at":{"x":1,"y":2,"z":0,"z":0}})", ""},
        {R"({"name":"n","name":"m"})", "duplicate field `name`"},
        {R"({"name":"n","note":0,"note":0,"count":1,"count":2})", "duplicate field `count`"},
        {R"({"name":"n","at":{"x":1,"y":2,"y":3}})", "duplicate field `y`"},
        {R"({"name":"n","values":[1],"values":[]})", "duplicate field `values`"},
        {R"({"name":"n","shade":{"light":null,"light":null}})", "duplicate field `light`"},
    };
    for (const auto& c : cases) {
        auto r = record::read_text<Sample>(c.input);
        if (c.message[0] == '\0') {
            EXPECT_TRUE(r) << c.input << ": " << r.error().message();
        } else {
            ASSERT_FALSE(r) << c.input;
            EXPECT_EQ(r.error().message(), c.message) << c.input;
        }
    }
    // Every key of a map and of free-form content means something.
    auto map = record::read_text<std::map<std::string, int>>(R"({"a":1,"b":2,"a":3})");
    ASSERT_FALSE(map);
    EXPECT_EQ(map.error().message(), "duplicate field `a`");
    // A map's own keys all count; the records it holds still skip unknown ones.
    auto points = record::read_text<std::map<std::string, Point>>(R"({"p":{"x":1,"y":2,"q":0,"q":1}})");
    ASSERT_TRUE(points) << points.error().message();
    EXPECT_EQ(points->at("p"), (Point{1, 2}));
    auto free = record::read_text<nlohmann::json>(R"([{"k":{"deep":1,"deep":2}}])");
    ASSERT_FALSE(free);
    EXPECT_EQ(free.error().message(), "duplicate field `deep`");
    // A variant's tag is a key it reads; the other alternative's keys are not.
    auto tag = record::read_text<Shape>(R"({"type":"bar","length":1,"type":"dot"})");
    ASSERT_FALSE(tag);
    EXPECT_EQ(tag.error().message(), "duplicate field `type`");
    auto bar = record::read_text<Shape>(R"({"type":"bar","length":1,"at":0,"at":1})");
    ASSERT_TRUE(bar) << bar.error().message();
    EXPECT_EQ(std::get<Bar>(*bar).length, 1.0);
}

TEST(Record, NonFiniteWrittenAsNullAndCaughtByTheWalk) {
    Sample s{"a", 1, Shade::Light, Point{std::numeric_limits<double>::infinity(), 0}, {}};
    EXPECT_EQ(record::write_text(*s.at), R"({"x":null,"y":0.0})");
    EXPECT_TRUE(record::to_value(*s.at)["x"].is_null());
    EXPECT_FALSE(finite::Check{}.visit(s));
    s.at->x = 1;
    s.values = {1, std::nan("")};
    EXPECT_FALSE(finite::Check{}.visit(s));
    s.values = {1};
    EXPECT_TRUE(finite::Check{}.visit(s));
}

TEST(Record, TaggedVariantWritesTagFirstAndListsNamesOnRefusal) {
    Shape s = Bar{2.0, "w"};
    EXPECT_EQ(record::write_text(s), R"({"type":"bar","length":2.0,"label":"w"})");
    auto back = record::read<Shape>(record::to_value(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    auto seq = record::read_text<Shape>(R"(["dot",[1,2]])");
    ASSERT_TRUE(seq) << seq.error().message();
    EXPECT_EQ(std::get<Dot>(*seq).at, (Point{1, 2}));
    auto extra = record::read_text<Shape>(R"(["bar",1,"a",5])");
    ASSERT_FALSE(extra);
    EXPECT_EQ(extra.error().message(), "invalid length 3, expected fewer elements in array");
    auto bad = record::read_text<Shape>(R"({"type":"box"})");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(), "unknown variant `box`, expected `dot` or `bar`");
    auto none = record::read_text<Shape>(R"({"length":1})");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "missing field `type`");
}

TEST(Record, UntaggedVariantTriesAlternativesInOrder) {
    auto a = record::read_text<Loose>("2");
    ASSERT_TRUE(a);
    EXPECT_EQ(std::get<double>(*a), 2.0);
    auto b = record::read_text<Loose>(R"({"x":1,"y":2})");
    ASSERT_TRUE(b);
    EXPECT_EQ(std::get<Point>(*b), (Point{1, 2}));
    auto c = record::read_text<Loose>("[true]");
    ASSERT_FALSE(c);
    EXPECT_EQ(c.error().message(), "data did not match any variant of untagged enum Loose");
    EXPECT_EQ(record::write_text(Loose{std::string("s")}), R"("s")");
}

TEST(JsonText, ParseRefusesDepthAndMalformedTextWithPosition) {
    std::string deep(200, '[');
    deep += std::string(200, ']');
    auto r = json::parse(deep);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "JSON nested deeper than 128 levels");
    auto m = json::parse("{\"a\":\n  tru}");
    ASSERT_FALSE(m);
    EXPECT_NE(m.error().message().find("at line 2 column"), std::string::npos) << m.error().message();
    EXPECT_EQ(json::quote("a\"b\\\n\x01\xff"), "\"a\\\"b\\\\\\n\\u0001\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {
// The document form keeps a repeated key's first value and names the repeat;
// the strict form refuses it; nesting is capped inside a dropped value too.
TEST(JsonText, DocumentNotesRepeatedKeys) {
    auto doc = json::parse_document(R"({"a":1,"o":{"b":[1],"b":{"c":2}},"a":{"x":[[[]]]}})");
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_EQ(json::write(doc->value), R"({"a":1,"o":{"b":[1]}})");
    EXPECT_TRUE(doc->repeated.contains(doc->value, "a"));
    EXPECT_FALSE(doc->repeated.contains(doc->value, "o"));
    EXPECT_TRUE(doc->repeated.contains(doc->value["o"], "b"));
    // Moved, the value keeps the objects the list names.
    const json::Document moved = std::move(*doc);
    EXPECT_EQ(*moved.repeated.first_in(moved.value), "a");

    auto strict = json::parse(R"({"a":1,"a":1})");
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(), "duplicate field `a`");
    const std::string deep = R"({"a":1,"a":)" + std::string(200, '[') + std::string(200, ']') + "}";
    auto capped = json::parse_document(deep);
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error().message(), "JSON nested deeper than 128 levels");
}

TEST(Record, UnitEnumAlsoReadsFromSingleKeyMapWithNull) {
    auto r = record::read_text<Shade>(R"({"darkBlue":null})");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, Shade::DarkBlue);
    EXPECT_FALSE(record::read_text<Shade>(R"({"darkBlue":1})"));
}
}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {
using Twin = std::variant<Point, Point>;
constexpr std::string_view record_tag_key(const Twin*) { return "type"; }
constexpr std::array<std::string_view, 2> record_variant_tags(const Twin*) { return {"ray", "xLine"}; }

TEST(Record, AlternativesSharingOneRecordKeepTheirOwnTags) {
    Twin x{std::in_place_index<1>, Point{1, 2}};
    EXPECT_EQ(record::write_text(x), R"({"type":"xLine","x":1.0,"y":2.0})");
    auto back = record::read<Twin>(record::to_value(x));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->index(), 1u);
    EXPECT_NE(*back, (Twin{std::in_place_index<0>, Point{1, 2}}));
}
}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {
using Weight = std::variant<record::Unit, record::Unit, std::uint16_t>;
}  // namespace
}  // namespace quorvane
template <>
struct quorvane::record::ExternalTags<quorvane::Weight> {
    static constexpr std::array<std::string_view, 3> tags{"byLayer", "default", "mm100"};
};
namespace quorvane {
namespace {

TEST(Record, ExternallyTaggedVariantForms) {
    EXPECT_EQ(record::write_text(Weight{std::in_place_index<0>}), R"("byLayer")");
    EXPECT_EQ(record::write_text(Weight{std::in_place_index<2>, std::uint16_t{25}}), R"({"mm100":25})");
    struct Case {
        const char* input;
        int index;  // -1: refused with `message`
        const char* message;
    } cases[] = {
        {R"("default")", 1, ""},
        {R"({"byLayer":null})", 0, ""},
        {R"({"mm100":65535})", 2, ""},
        {R"({"mm100":65536})", -1, "invalid value: integer `65536`, expected u16"},
        {R"("mm100")", -1, "invalid type: unit variant, expected newtype variant"},
        {R"("ByLayer")", -1, "unknown variant `ByLayer`, expected one of `byLayer`, `default`, `mm100`"},
        {R"({"a":1,"b":2})", -1, "invalid value: map, expected map with a single key"},
        {"3", -1, "invalid type: integer `3`, expected string or map"},
        {R"({"byLayer":1})", -1, "invalid type: integer `1`, expected unit"},
    };
    for (const auto& c : cases) {
        auto r = record::read_text<Weight>(c.input);
        if (c.index >= 0) {
            ASSERT_TRUE(r) << c.input << ": " << r.error().message();
            EXPECT_EQ(static_cast<int>(r->index()), c.index) << c.input;
        } else {
            ASSERT_FALSE(r) << c.input;
            EXPECT_EQ(r.error().message(), c.message) << c.input;
        }
    }
}
}  // namespace
}  // namespace quorvane
