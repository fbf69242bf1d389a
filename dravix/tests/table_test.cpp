#include <gtest/gtest.h>

#include "dravix/tables/records.hpp"
#include "dravix/tables/table.hpp"

namespace dravix {
namespace {

Layer layer(std::string name, std::uint64_t handle = 0) {
    auto l = Layer::make(std::move(name));
    l.handle = Handle(handle);
    return l;
}

std::vector<std::string> keys(const Table<Layer>& t) {
    std::vector<std::string> out;
    for (const auto& e : t.entries()) out.push_back(e.key);
    return out;
}

TEST(Table, AddRefusesATakenKeyAndNamesTheRecord) {
    Table<Layer> t;
    ASSERT_TRUE(t.add(layer("Layer1")));
    auto second = t.add(layer("LAYER1"));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "Entry 'LAYER1' already exists in table");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.get("layer1")->name, "Layer1");
    EXPECT_TRUE(t.contains("LAYER1"));

    Table<Layer> empty_names;
    ASSERT_TRUE(empty_names.add(layer("")));
    EXPECT_EQ(empty_names.add(layer("")).error(), "Entry '' already exists in table");
}

TEST(Table, AddOrReplaceKeepsThePlaceAndKey) {
    Table<Layer> t;
    ASSERT_TRUE(t.add(layer("First")));
    ASSERT_TRUE(t.add(layer("Layer1")));
    ASSERT_TRUE(t.add(layer("Last")));
    t.add_or_replace(layer("layer1"));
    EXPECT_EQ(keys(t), (std::vector<std::string>{"FIRST", "LAYER1", "LAST"}));
    EXPECT_EQ(t.record_at(1).name, "layer1");
    t.add_or_replace(layer("New"));
    EXPECT_EQ(t.size(), 4u);
}

TEST(Table, DuplicatesGetDerivedKeys) {
    using namespace std::string_literals;
    Table<Layer> t;
    ASSERT_TRUE(t.add(layer("Wall")));
    t.add_allow_duplicate(layer("WALL", 0x2A));
    t.add_allow_duplicate(layer("wall", 0x2A));
    t.add_allow_duplicate(layer("Wall", 0x2A));
    t.add_allow_duplicate(layer("wall"));  // five records held: suffix 4 (the count then)
    t.add_allow_duplicate(layer("Other"));
    EXPECT_EQ(keys(t), (std::vector<std::string>{"WALL", "WALL\0"s "2A", "WALL\0"s "42-1", "WALL\0"s "42-2",
                                                 "WALL\0"s "4", "OTHER"}));
    // A handle-less duplicate whose count suffix is taken retries with 0-n.
    Table<Layer> u;
    u.add_allow_duplicate(layer("A"));
    u.add_allow_duplicate(layer("a", 0x1));  // A\01 — the same text a count of 1 gives
    u.add_allow_duplicate(layer("A"));       // count 2: A\02
    u.add_allow_duplicate(layer("B"));
    u.add_allow_duplicate(layer("A", 0x1F));
    u.add_allow_duplicate(layer("A", 0x1F));
    EXPECT_EQ(keys(u), (std::vector<std::string>{"A", "A\0"s "1", "A\0"s "2", "B", "A\0"s "1F", "A\0"s "31-1"}));
    Table<Layer> v;
    v.add_allow_duplicate(layer("A"));
    v.add_allow_duplicate(layer("A", 2));   // A\02
    v.add_allow_duplicate(layer("A"));      // count 2 is taken: A\00-1
    EXPECT_EQ(keys(v).back(), "A\0"s "0-1");
    // Derived keys are not found by name.
    EXPECT_EQ(v.get("A"), &v.record_at(0));
}

TEST(Table, KeysUseFullUnicodeUpperCasing) {
    Table<Layer> t;
    ASSERT_TRUE(t.add(layer("Straße")));
    EXPECT_EQ(t.entries()[0].key, "STRASSE");
    for (const char* name : {"STRASSE", "strasse", "STRAßE", "straße"}) EXPECT_TRUE(t.contains(name)) << name;
    ASSERT_TRUE(t.add(layer("Wall ")));
    EXPECT_FALSE(t.contains("WALL"));
    ASSERT_TRUE(t.add(layer("élan")));
    EXPECT_TRUE(t.contains("ÉLAN"));
    // Bytes that are not UTF-8 stay distinct keys.
    ASSERT_TRUE(t.add(layer("a\xff")));
    ASSERT_TRUE(t.add(layer("a\xfe")));
}

TEST(Table, RenamesLeaveStaleKeys) {
    using namespace std::string_literals;
    Table<Layer> t;
    EXPECT_FALSE(t.get("A"));
    EXPECT_FALSE(t.has_stale_keys());
    ASSERT_TRUE(t.add(layer("A")));
    t.add_allow_duplicate(layer("a", 7));
    EXPECT_EQ(t.entries()[1].key, "A\0"s "7");
    EXPECT_FALSE(t.has_stale_keys());
    t.get_mut("A")->name = "B";
    EXPECT_FALSE(t.get("B"));
    EXPECT_EQ(t.get("A")->name, "B");
    EXPECT_TRUE(t.has_stale_keys());
}

TEST(Table, ModelSpaceKey) {
    Table<BlockRecord> t;
    ASSERT_TRUE(t.add(BlockRecord::make("*Model_Space")));
    EXPECT_EQ(t.entries()[0].key, "*MODEL_SPACE");
    EXPECT_TRUE(t.contains("*model_space"));
}

TEST(BlockRecord, SpaceNames) {
    struct Case {
        const char* name;
        bool model, paper;
    } cases[] = {
        {"*Model_Space", true, false},  {"*MODEL_SPACE", true, false},   {"*Model_Space0", false, false},
        {"*Paper_Space", false, true},  {"*paper_space1", false, true},  {"*PAPER_SPACE12", false, true},
        {"*Paper_Spac", false, false},  {"*Paper_Space\x80", false, false}, {"*Paper_SpaceÉ", false, true},
    };
    for (const auto& c : cases) {
        auto r = BlockRecord::make(c.name);
        EXPECT_EQ(r.is_model_space(), c.model) << c.name;
        EXPECT_EQ(r.is_paper_space(), c.paper) << c.name;
    }
}

}  // namespace
}  // namespace dravix
