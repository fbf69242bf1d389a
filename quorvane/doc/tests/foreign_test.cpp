#include "quorvane/doc/store/foreign.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/cow.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::doc {
namespace {

ForeignObject object(std::string kind, std::uint64_t h, std::vector<RawTag> tags) {
    tags.insert(tags.begin(), RawTag{5, Handle{h}.hex()});
    return ForeignObject{std::move(kind), std::move(tags), Handle{h}};
}

std::vector<std::uint64_t> values(const std::vector<Handle>& hs) {
    std::vector<std::uint64_t> out;
    for (Handle h : hs) out.push_back(h.value);
    return out;
}

const RawTag* tag_with(const ForeignObject& o, std::int32_t code) {
    for (const RawTag& t : o.tags)
        if (t.code == code) return &t;
    return nullptr;
}

TEST(ForeignTest, TreeFollowsOwnershipOnceEach) {
    Foreign f;
    f.objects = {
        object("DICTIONARY", 0xA, {{350, "A"}, {360, "B"}, {350, "B"}, {340, "C"}, {330, "C"}}),
        object("XRECORD", 0xB, {{360, "D"}, {350, "not a handle"}}),
        object("XRECORD", 0xC, {}),
        object("XRECORD", 0xD, {{350, "A"}}),
        object("XRECORD", 0xB, {{360, "C"}}),  // a second object under B: the first counts
    };
    EXPECT_EQ(values(f.tree(Handle{0xA})), (std::vector<std::uint64_t>{0xA, 0xB, 0xD}));
    EXPECT_EQ(values(f.tree(Handle{0x99})), (std::vector<std::uint64_t>{0x99}));
}

TEST(ForeignTest, TreeIsCutAtItsBound) {
    Foreign f;
    std::vector<RawTag> children;
    for (std::uint64_t h = 2; h < 6000; ++h) {
        children.push_back({360, Handle{h}.hex()});
        f.objects.push_back(object("XRECORD", h, {}));
    }
    f.objects.push_back(object("DICTIONARY", 1, children));
    EXPECT_EQ(f.tree(Handle{1}).size(), Foreign::MAX_TREE);
}

struct AdoptFixture : ::testing::Test {
    Foreign source;
    Foreign target;
    void SetUp() override {
        source.objects = {
            object("DICTIONARY", 0x10, {{330, "77"}, {360, "11"}, {340, "99"}}),
            object("XRECORD", 0x11, {{330, "10"}, {1, "payload"}}),
            object("FIELDLIST", 0x20, {{330, "C"}, {330, "D"}, {360, "11"}}),
        };
        source.classes = {{{0, "CLASS"}, {1, "xrecord"}}, {{0, "CLASS"}, {1, "XRECORD"}}, {{1, "FIELDLIST"}}};
    }
    std::vector<Handle> fresh(std::size_t n) {
        std::vector<Handle> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(Handle{0x500 + i});
        return out;
    }
};

TEST_F(AdoptFixture, RemapsReferencesAndHangsTheRootUnderTheNewOwner) {
    const auto tree = source.tree(Handle{0x10});
    ASSERT_EQ(tree.size(), 2u);
    target.adopt_tree(source, tree, fresh(4), Handle{0x999});
    ASSERT_EQ(target.objects.size(), 3u);
    const ForeignObject& root = target.objects[0];
    EXPECT_EQ(root.handle, Handle{0x500});
    EXPECT_EQ(tag_with(root, 5)->value, "500");
    EXPECT_EQ(tag_with(root, 330)->value, "999");  // owner outside the tree: the new owner
    EXPECT_EQ(tag_with(root, 360)->value, "501");  // a member of the tree
    EXPECT_EQ(tag_with(root, 340)->value, "0");    // a pointer out of the tree is cut
    EXPECT_EQ(tag_with(target.objects[1], 330)->value, "500");

    const ForeignObject& list = target.objects[2];
    EXPECT_EQ(list.kind, "FIELDLIST");
    EXPECT_EQ(list.handle, Handle{0x502});
    EXPECT_EQ(list.tags[1].value, "503");  // the first owner: the named-object dictionary
    EXPECT_EQ(list.tags[2].value, "0");
    EXPECT_EQ(list.tags[3].value, "11");   // other references are kept as they were
    EXPECT_EQ(target.dictionary_handles.at(Handle{0x503}), (std::pair<std::string, std::string>{"NOD", ""}));
    EXPECT_EQ(target.root_entries, (std::vector<std::pair<std::string, Handle>>{{"ACAD_FIELDLIST", Handle{0x502}}}));
    // Both class records naming XRECORD come along once; FIELDLIST's too.
    EXPECT_EQ(target.classes.size(), 3u);

    // A second adoption adds no second field list and no class twice.
    target.adopt_tree(source, tree, fresh(4), Handle{0x998});
    EXPECT_EQ(target.objects.size(), 5u);
    EXPECT_EQ(target.classes.size(), 3u);
}

TEST_F(AdoptFixture, TooFewNewHandlesDoNothing) {
    const auto tree = source.tree(Handle{0x10});
    target.adopt_tree(source, tree, fresh(tree.size() + 1), Handle{1});
    EXPECT_EQ(target, Foreign{});
}

TEST(ForeignTest, ProxyClass) {
    Foreign f;
    f.class_names = {"AcDbFirst", "AcDbSecond"};
    struct Case {
        std::vector<RawTag> tags;
        const char* want;
    };
    const std::vector<Case> cases{
        {{{91, " 500 "}}, "AcDbFirst"},
        {{{91, "+501"}}, "AcDbSecond"},
        {{{91, "499"}}, nullptr},
        {{{91, "502"}}, nullptr},
        {{{91, "five"}}, nullptr},
        {{{102, "{ACAD_REACTORS"}, {91, "500"}, {102, "}"}, {91, "501"}}, "AcDbSecond"},
        {{{1001, "APP"}, {91, "500"}}, nullptr},
        {{{91, "x"}, {91, "500"}}, nullptr},  // the first one outside a group decides
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string* got = f.proxy_class(cases[i].tags);
        if (cases[i].want) {
            ASSERT_NE(got, nullptr) << "case " << i;
            EXPECT_EQ(*got, cases[i].want);
        } else {
            EXPECT_EQ(got, nullptr) << "case " << i;
        }
    }
}

TEST(ForeignTest, DataStoreRecordsAndEntities) {
    Foreign f;
    f.data_store = {{2, "before"},           {0, " acdsrecord "}, {2, "ASM_DATA"}, {320, "2A"}, {320, "2B"},
                    {0, "ACDSRECORD"},       {320, "3C"},         {0, "ACDSSCHEMA"}, {2, "ASM_Data"}, {320, "4D"},
                    {0, "ACDSRECORD"},       {2, "ASM_Data"},     {320, "zz"}};
    EXPECT_EQ(data_store_records(f.data_store).size(), 4u);
    EXPECT_EQ(f.data_store_entities(), (std::set<Handle>{Handle{0x2A}}));
    EXPECT_TRUE(data_store_records(std::vector<RawTag>{{1, "x"}}).empty());
}

const std::vector<RawTag> SAT_SOLID{{100, "AcDbEntity"}, {100, "AcDbModelerGeometry"}, {1, "sat line"}};

TEST(ForeignTest, SatTextAcis) {
    const std::set<Handle> none;
    EXPECT_TRUE(sat_text_acis("3dsolid", SAT_SOLID, Handle{1}, none));
    EXPECT_FALSE(sat_text_acis("3DSOLID", SAT_SOLID, Handle{1}, {Handle{1}}));
    EXPECT_FALSE(sat_text_acis("3DSOLID ", SAT_SOLID, Handle{1}, none));
    EXPECT_FALSE(sat_text_acis("3DSOLID", std::vector<RawTag>{{100, "AcDbModelerGeometry"}, {70, "1"}}, Handle{1}, none));
    EXPECT_TRUE(sat_text_acis("BODY", std::vector<RawTag>{{3, "no markers at all"}}, Handle{1}, none));
    EXPECT_FALSE(sat_text_acis("REGION", std::vector<RawTag>{{100, "AcDbEntity"}, {1, "x"}}, Handle{1}, none));
    // SAT lines after the extended data starts are not looked at.
    EXPECT_FALSE(sat_text_acis("REGION", std::vector<RawTag>{{1001, "APP"}, {1, "x"}}, Handle{1}, none));
}

TEST(SatTextDroppedTest, CountsKeptSolidsByUpperCaseType) {
    Drawing d = Drawing::bare();
    const auto solid = [](std::string type) { return EntityKind{Unknown{std::move(type), SAT_SOLID}}; };
    d.add(Space::model(), Common{}, solid("3dsolid"));
    d.add(Space::paper("Layout1"), Common{}, solid("3DSOLID"));
    d.add(Space::model(), Common{}, solid("REGION"));
    d.add(Space::model(), Common{}, EntityKind{Unknown{"3DSOLID", {{70, "0"}}}});
    const Handle stored = *d.add(Space::model(), Common{}, solid("3DSOLID"));
    make_mut(d.foreign).data_store = {{0, "ACDSRECORD"}, {2, "ASM_Data"}, {320, stored.hex()}};

    Block xref = Block::make("X");
    xref.xref_path = "other.dxf";
    xref.entities.push(Entity{Handle{0x9000}, Common{}, solid("3DSOLID")});
    d.blocks["X"] = std::make_shared<const Block>(std::move(xref));
    Block dependent = Block::make("X|inner");
    dependent.entities.push(Entity{Handle{0x9001}, Common{}, solid("3DSOLID")});
    d.blocks["X|inner"] = std::make_shared<const Block>(std::move(dependent));
    Block own = Block::make("Own");
    own.entities.push(Entity{Handle{0x9002}, Common{}, solid("body")});
    d.blocks["Own"] = std::make_shared<const Block>(std::move(own));

    EXPECT_EQ(sat_text_dropped(d), (std::map<std::string, std::uint64_t>{{"3DSOLID", 2}, {"BODY", 1}, {"REGION", 1}}));
    EXPECT_TRUE(sat_text_dropped(Drawing::bare()).empty());
}

}  // namespace
}  // namespace quorvane::doc
