#include <gtest/gtest.h>

#include "dravix/entities/entity_type.hpp"

namespace dravix {
namespace {

TEST(MTextKind, BoxesFromTheReferenceRectangle) {
    MText sized;
    sized.height = 2.5;
    sized.rectangle_width = 40;
    MText framed = sized;
    framed.defined_height = 12;
    MText bottom_right = MText::with_value("x", {10, 10, 0});
    bottom_right.attachment_point = 9;
    const struct {
        const char* what;
        MText text;
        BoundingBox3D box;
    } cases[] = {
        {"new", MText{}, {{0, 0, 0}, {10, 2, 0}}},
        {"with a value", MText::with_value("Hello", {5, 5, 1}), {{5, 5, 1}, {15, 7, 1}}},
        {"defined height", framed, {{0, 0, 0}, {40, 12, 0}}},
        {"twice the height", sized, {{0, 0, 0}, {40, 5, 0}}},
        {"attachment plays no part", bottom_right, {{10, 10, 0}, {20, 12, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EntityType(c.text).bounding_box(), c.box);
    }
    const MText hello = MText::with_value("Hello", {5, 5, 1});
    EXPECT_EQ(hello.value, "Hello");
    EXPECT_EQ(hello.height, 1);
    EXPECT_EQ(hello.style, "Standard");
}

TEST(MTextKind, MovesOnlyTheInsertionPointAndCopiesAreIndependent) {
    MText m;
    m.normal = {0, 0, -1};
    m.x_axis_direction = Vector3{0, 1, 0};
    EntityType e(m);
    e.translate({2, 0, 5});
    const MText& moved = *e.get<MText>();
    EXPECT_EQ(moved.insertion_point, (Vector3{2, 0, 5}));
    EXPECT_EQ(moved.x_axis_direction, (Vector3{0, 1, 0}));
    EXPECT_EQ(moved.normal, (Vector3{0, 0, -1}));

    MText copy = moved;
    copy.value = "changed";
    EXPECT_EQ(e.get<MText>()->value, "");
}

}  // namespace
}  // namespace dravix
