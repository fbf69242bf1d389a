#include <gtest/gtest.h>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/store/parametric.hpp"

namespace quorvane::doc {
namespace {

using K = ConstraintKind::Kind;

TEST(ParametricJson, WrittenFormsOfKindsAndSubParts) {
    const Constraint horizontal{1, ConstraintKind::plain(K::Horizontal), {GeomRef{Handle{47}, Sub{}}}, "", ""};
    EXPECT_EQ(record::write_text(horizontal),
              R"({"id":1,"kind":"horizontal","refs":[{"handle":47,"sub":{"kind":"whole"}}],"name":"","expr":""})");
    const Constraint length{2, ConstraintKind::distance(DistAxis::Aligned),
                            {GeomRef{Handle{47}, Sub{Sub::Kind::Start, 0}}, GeomRef{Handle{47}, Sub{Sub::Kind::Vertex, 3}}},
                            "d1", "2*w"};
    EXPECT_EQ(record::write_text(length),
              R"({"id":2,"kind":{"distance":"aligned"},"refs":[{"handle":47,"sub":{"kind":"start"}},)"
              R"({"handle":47,"sub":{"kind":"vertex","index":3}}],"name":"d1","expr":"2*w"})");
    for (const Constraint& c : {horizontal, length}) {
        EXPECT_EQ(record::read<Constraint>(record::to_value(c)), c);
        EXPECT_EQ(record::read_text<Constraint>(record::write_text(c)), c);
    }
}

TEST(ParametricJson, ReadingAcceptsTheLenientForms) {
    struct Case {
        const char* text;
        Sub sub;
    } subs[] = {
        {R"({"index":2,"kind":"segment"})", {Sub::Kind::Segment, 2}},
        {R"({"kind":"mid","index":null})", {Sub::Kind::Mid, 0}},
        {R"(["vertex",4294967295])", {Sub::Kind::Vertex, 4294967295u}},
        {R"(["center"])", {Sub::Kind::Center, 0}},
        {R"({"kind":"end","extra":[1]})", {Sub::Kind::End, 0}},
    };
    for (const auto& c : subs) EXPECT_EQ(record::read_text<Sub>(c.text), c.sub) << c.text;

    const char* refused[] = {R"({"kind":"vertex"})", R"({"kind":"vertex","index":4294967296})",
                             R"({"kind":"start","index":1})", R"({"kind":"corner"})", R"({"index":1})", "3"};
    for (const char* text : refused) EXPECT_FALSE(record::read_text<Sub>(text)) << text;

    auto c = record::read_text<Constraint>(R"({"kind":{"distance":"vertical"},"refs":[{"handle":5}],"id":9})");
    ASSERT_TRUE(c) << c.error().message();
    EXPECT_EQ(c->kind, ConstraintKind::distance(DistAxis::Vertical));
    EXPECT_EQ(c->refs, (std::vector<GeomRef>{GeomRef{Handle{5}, Sub{}}}));
    EXPECT_TRUE(c->name.empty());

    EXPECT_EQ(record::read_text<Constraint>(R"({"id":1,"kind":"distance","refs":[]})").error().message(),
              "invalid type: unit variant, expected newtype variant");
    EXPECT_FALSE(record::read_text<Constraint>(R"({"id":1,"kind":"bent","refs":[]})"));
    EXPECT_FALSE(record::read_text<Constraint>(R"({"id":1,"kind":"fix"})"));
}

TEST(ParametricJson, ParametricKeysAllDefault) {
    EXPECT_EQ(record::read_text<Parametric>("{}"), Parametric{});
    auto p = record::read_text<Parametric>(R"({"settings":{"barTransparency":7},"parameters":[{"name":"w","expr":"3"}]})");
    ASSERT_TRUE(p) << p.error().message();
    EXPECT_EQ(p->settings.bar_transparency, 7);
    EXPECT_EQ(p->settings.auto_types, ParametricSettings{}.auto_types);
    EXPECT_EQ(p->parameters, (std::vector<Parameter>{{"w", "3", ""}}));
    EXPECT_FALSE(record::read_text<Parametric>(R"({"settings":{"barTransparency":256}})"));
}

}  // namespace
}  // namespace quorvane::doc
