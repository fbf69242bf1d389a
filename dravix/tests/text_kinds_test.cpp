#include <gtest/gtest.h>

#include "dravix/entities/entity_type.hpp"
#include "ostrel/base/testing/expect_near.hpp"

namespace dravix {
namespace {

void expect_box(const std::optional<BoundingBox3D>& got, const BoundingBox3D& want) {
    ASSERT_TRUE(got.has_value());
    for (auto [g, w] : {std::pair{got->min, want.min}, std::pair{got->max, want.max}}) {
        EXPECT_NEAR(g.x, w.x, 1e-9);
        EXPECT_NEAR(g.y, w.y, 1e-9);
        EXPECT_NEAR(g.z, w.z, 1e-9);
    }
}

Text text(std::string value, double height, Vector3 at, Vector3 normal = {0, 0, 1}) {
    Text t;
    t.value = std::move(value);
    t.height = height;
    t.insertion_point = at;
    t.normal = normal;
    return t;
}

TEST(TextKinds, EstimatedWidths) {
    const std::pair<const char*, double> cases[] = {
        {"", 0}, {"ABC", 1.8}, {"\xE4\xB8\xAD\xE6\x96\x87", 2}, {"A\xEF\xBC\xA1", 1.6}, {"\\P", 1.2}};
    for (auto [s, w] : cases) EXPECT_NEAR(estimated_text_width(s), w, 1e-12) << s;
}

TEST(TextKinds, BoundingBoxes) {
    Text rotated = text("ABC", 2, {1, 1, 0});
    rotated.rotation = 1.2;
    AttributeDefinition def = AttributeDefinition::make("A_VERY_LONG_TAG", "A long prompt", "AB");
    def.height = 1;
    Shape shape;
    shape.size = 2;
    shape.width_factor = 1.5;
    shape.thickness = 1;
    Tolerance frame;
    frame.text = "AB^JCD";
    Text flat_normal = text("A", 1, {3, 3, 3}, {0, 0, 0});
    const struct {
        const char* what;
        EntityType entity;
        BoundingBox3D box;
    } cases[] = {
        {"text", text("ABC", 2, {1, 1, 0}), {{1, 1, 0}, {4.6, 3, 0}}},
        {"rotation plays no part", rotated, {{1, 1, 0}, {4.6, 3, 0}}},
        {"flipped normal", text("ABC", 2, {1, 1, 0}, {0, 0, -1}), {{-4.6, 1, 0}, {-1, 3, 0}}},
        {"empty text", text("", 2.5, {0, 0, 0}), {{0, 0, 0}, {0, 2.5, 0}}},
        {"definition by its default value", def, {{0, 0, 0}, {1.2, 1, 0}}},
        {"attribute by its value", AttributeEntity::make("T", "ABC"), {{0, 0, 0}, {4.5, 2.5, 0}}},
        {"shape", shape, {{-1.5, -1, 0}, {1.5, 1, 1}}},
        {"tolerance frame", frame, {{-0.0648, -0.18, 0}, {0.648, 0.18, 0}}},
        {"zero normal collapses", flat_normal, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_box(c.entity.bounding_box(), c.box);
    }
}

TEST(TextKinds, TranslateInObjectCoordinates) {
    Text t = text("A", 1, {1, 1, 0}, {0, 0, -1});
    Text aligned = t;
    aligned.alignment_point = Vector3{1, 1, 0};
    translate_text(t, {2, 0, 5});
    translate_text(aligned, {2, 0, 5});
    EXPECT_EQ(t.insertion_point, (Vector3{-1, 1, -5}));
    EXPECT_FALSE(t.alignment_point.has_value());
    EXPECT_EQ(aligned.alignment_point, (Vector3{-1, 1, -5}));

    AttributeEntity a = AttributeEntity::make("T", "V");
    a.normal = {0, 0, -1};
    EntityType e(a);
    e.translate({2, 0, 5});
    EXPECT_EQ(e.get<AttributeEntity>()->insertion_point, (Vector3{-2, 0, -5}));
    EXPECT_EQ(e.get<AttributeEntity>()->alignment_point, (Vector3{-2, 0, -5}));

    Tolerance frame;
    frame.normal = {0, 0, -1};
    frame.translate({2, 0, 5});
    EXPECT_EQ(frame.insertion_point, (Vector3{2, 0, 5}));

    Text stuck = text("A", 1, {1, 1, 1}, {0, 0, 0});
    stuck.translate({4, 4, 4});
    EXPECT_EQ(stuck.insertion_point, (Vector3{1, 1, 1}));
}

TEST(TextKinds, AttributeFlagsAndDefaults) {
    const AttributeFlags all = AttributeFlags::from_bits(0x9F);
    EXPECT_EQ(all, (AttributeFlags{true, true, true, true, true, true}));
    EXPECT_EQ(all.to_bits(), 0x9F);
    EXPECT_EQ(AttributeFlags::from_bits(0x60), AttributeFlags{});

    const AttributeEntity a = AttributeEntity::make("TAG", "VALUE");
    EXPECT_EQ(a.line_count, 1);
    EXPECT_EQ(a.height, 2.5);
    EXPECT_FALSE(a.mtext.has_value());

    AttributeEntity multiline = a;
    multiline.mtext = MText::with_value("one\\Ptwo", {});
    AttributeEntity copy = multiline;
    (*copy.mtext)->value = "changed";
    EXPECT_EQ((*multiline.mtext)->value, "one\\Ptwo");
}

}  // namespace
}  // namespace dravix
