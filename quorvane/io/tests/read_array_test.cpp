#include <gtest/gtest.h>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/array.hpp"

namespace {

using namespace quorvane;

doc::ArrayParams rect3x2() {
    doc::ArrayParams p;
    p.source = "OLD";
    p.kind = doc::RectArray{3, 2, 1.0, 1.0, 0.0, 0.0};
    return p;
}

std::vector<doc::Entity> refs(std::vector<std::string> blocks) {
    std::vector<doc::Entity> out;
    for (auto& b : blocks) {
        doc::Insert i;
        i.block = std::move(b);
        out.push_back(doc::Entity{doc::Handle{out.size() + 1}, {}, doc::EntityKind{std::move(i)}});
    }
    return out;
}

bool sync(doc::ArrayParams& p, const std::vector<doc::Entity>& es) {
    std::vector<const doc::Entity*> ptrs;
    for (const auto& e : es) ptrs.push_back(&e);
    return p.sync_names(ptrs);
}

TEST(ReadArray, BlockMustHoldOneReferencePerPlace) {
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        bool ok;
        std::string source;
    };
    const std::vector<Case> cases{
        {"six references", {"Door", "DOOR", "door", "DOOR", "DOOR", "DOOR"}, true, "Door"},
        {"five", {"A", "A", "A", "A", "A"}, false, "OLD"},
        {"seven", {"A", "A", "A", "A", "A", "A", "A"}, false, "OLD"},
        {"two sources", {"A", "A", "A", "B", "A", "A"}, false, "OLD"},
    };
    for (const Case& c : cases) {
        doc::ArrayParams p = rect3x2();
        EXPECT_EQ(sync(p, refs(c.blocks)), c.ok) << c.what;
        EXPECT_EQ(p.source, c.source) << c.what;
    }
    doc::ArrayParams p = rect3x2();
    auto es = refs({"A", "A", "A", "A", "A", "A"});
    es[2].kind = doc::EntityKind{doc::Line{}};
    EXPECT_FALSE(sync(p, es));
}

TEST(ReadArray, ReplacedItemsTakeTheirBlocksFromThePlaces) {
    doc::ArrayParams p = rect3x2();
    p.replaced = {{1, 0, 0, "stale"}};
    ASSERT_TRUE(sync(p, refs({"A", "B", "A", "A", "A", "A"})));
    EXPECT_EQ(p.replaced[0].block, "B");
    EXPECT_EQ(p.source, "A");

    doc::ArrayParams all;
    all.source = "KEEP";
    all.kind = doc::PolarArray{{0, 0}, 2, 360.0, true, 1, 0.0, 0.0};
    all.replaced = {{0, 0, 0, "x"}, {1, 0, 0, "y"}};
    ASSERT_TRUE(sync(all, refs({"P", "Q"})));
    EXPECT_EQ(all.source, "KEEP");
    EXPECT_EQ(all.replaced[1].block, "Q");
}

TEST(ReadArray, ValidityAndJson) {
    doc::ArrayParams p = rect3x2();
    EXPECT_TRUE(p.is_valid());
    p.source = "  ";
    EXPECT_FALSE(p.is_valid());
    p = rect3x2();
    p.kind = doc::RectArray{100'000, 1'000, 1.0, 1.0, 0.0, 0.0};
    EXPECT_FALSE(p.is_valid());
    EXPECT_FALSE(p.items());
    doc::ArrayParams huge = p;
    EXPECT_FALSE(huge.sync_names(doc::EntityStore{}));

    const auto text = record::write_text(rect3x2());
    EXPECT_NE(text.find(R"("kind":{"type":"rect")"), std::string::npos) << text;
    const auto back = record::read_text<doc::ArrayParams>(text);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, rect3x2());
}

}  // namespace
