#include "quorvane/doc/entities/image.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

constexpr double INF = std::numeric_limits<double>::infinity();

json minimal() {
    const json p = {{"x", 10}, {"y", 10}, {"z", 0}};
    return {{"type", "image"}, {"insert", p}, {"u", {2, 0, 0}}, {"v", {0, 3, 0}}, {"size", {4, 2}}, {"path", "a.png"}};
}

json with(const std::string& key, json value) {
    json j = minimal();
    j[key] = std::move(value);
    return j;
}

TEST(ImageTest, Json) {
    struct Case {
        json in;
        const char* tail;   // the written keys after "path", when the read succeeds
        const char* error;  // otherwise a piece of the error
    };
    const std::vector<Case> cases{
        {minimal(),
         R"("path":"a.png","clipping":false,"display":7,"brightness":50,"contrast":50,"fade":0,)"
         R"("pixelSize":{"x":1.0,"y":1.0},"resolutionUnits":0})",
         nullptr},
        {with("name", ""), R"("path":"a.png","clipping":false,)", nullptr},
        {with("name", "logo"), R"("path":"a.png","name":"logo","clipping":false,)", nullptr},
        {with("clip", {{1, 2}}), R"("path":"a.png","clip":[{"x":1.0,"y":2.0}],"clipping":false,)", nullptr},
        {with("opacity", 0.5), R"("path":"a.png","clipping":false,)", nullptr},
        {with("brightness", 255), R"("brightness":255,)", nullptr},
        {with("brightness", 256), nullptr, "invalid value"},
        {with("fade", 300), nullptr, "invalid value"},
        {with("display", -1), nullptr, "invalid value"},
        {with("display", 65535), R"("display":65535,)", nullptr},
        {[] {
             json j = minimal();
             j.erase("path");
             return j;
         }(),
         nullptr, "missing field `path`"},
    };
    for (const Case& c : cases) {
        const auto r = record::read<EntityKind>(c.in);
        if (c.tail != nullptr) {
            ASSERT_TRUE(r) << c.in.dump() << ": " << r.error().message();
            const std::string text = record::write_text(*r);
            EXPECT_NE(text.find(c.tail), std::string::npos) << text;
            EXPECT_EQ(record::read<EntityKind>(record::to_value(*r)), r);
        } else {
            ASSERT_FALSE(r) << c.in.dump();
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
        }
    }
}

TEST(ImageTest, NonFiniteClipPointFailsTheCheckEvenUnclipped) {
    Image i;
    i.path = "a.png";
    EXPECT_TRUE(finite::Check{}.visit(EntityKind{i}));
    i.clip = {{0, 0}, {INF, 1}};
    EXPECT_FALSE(finite::Check{}.visit(EntityKind{i}));
}

TEST(ImageTest, Operations) {
    Image i;
    i.insert = {10, 10, 2};
    i.u = {2, 0, 5};
    i.v = {0, 3, 5};
    i.size = {4, 2};
    Image t = i;
    transform(t, Xform(geom::Mat3::translate({1, 1})));
    EXPECT_EQ(t.insert, (geom::Vec3{11, 11, 2}));
    EXPECT_EQ(t.u, (geom::Vec3{2, 0, 0}));  // a pixel vector ignores the translation and lies in the plane
    EXPECT_EQ(t.v, (geom::Vec3{0, 3, 0}));
    EXPECT_EQ(t.size, i.size);

    transform(t, Xform(geom::Mat3::scale(2, -1)));
    EXPECT_EQ(t.u, (geom::Vec3{4, 0, 0}));
    EXPECT_EQ(t.v, (geom::Vec3{0, -3, 0}));

    scale_heights(i, ZScale{0, 3});
    EXPECT_EQ(i.insert.z, 6.0);
    EXPECT_EQ(i.u.z, 5.0);
    std::vector<geom::Vec2> g;
    grips(i, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{10, 10}}));
    std::vector<Prim> p;
    prims(i, p);
    EXPECT_EQ(p, (std::vector<Prim>{Prim::point({10, 10})}));
}

TEST(ImageTest, PixelPoints) {
    Image i;
    i.insert = {10, 10, 2};
    i.u = {2, 0, 0};
    i.v = {0, 3, 0};
    i.size = {4, 2};
    struct Case {
        geom::Vec2 pixel;
        geom::Vec2 world;
    };
    const std::vector<Case> cases{
        {{-0.5, -0.5}, {10, 16}},  // upper-left corner
        {{3.5, 1.5}, {18, 10}},    // lower-right corner
        {{0, 0}, {11, 14.5}},      // centre of the upper-left pixel
        {{-0.5, 1.5}, {10, 10}},   // the insertion point
    };
    for (const Case& c : cases) EXPECT_EQ(i.pixel_point(c.pixel), c.world) << c.pixel.x << "," << c.pixel.y;
}

}  // namespace
}  // namespace quorvane::doc
