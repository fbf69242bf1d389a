#include <gtest/gtest.h>

#include "dravix/objects/dictionary.hpp"

namespace dravix {
namespace {

TEST(Dictionary, KeysMatchInAsciiCaseOnly) {
    Dictionary d;
    d.entries = {{"ACAD_GROUP", Handle(1)}, {"Équipe", Handle(2)}, {"Twin", Handle(3)}, {"TWIN", Handle(4)}};
    EXPECT_EQ(d.get("acad_group"), Handle(1));
    EXPECT_FALSE(d.get("éQUIPE"));  // only ASCII letters fold
    EXPECT_EQ(d.get("Équipe"), Handle(2));
    EXPECT_EQ(d.get("twin"), Handle(3));
    EXPECT_FALSE(d.get("TWIN "));
}

TEST(Dictionary, HardOwnerKeys) {
    Dictionary d;
    d.hard_owner_keys = {"FOO", "bar", "foo"};
    d.set_entry_hard_owner("Foo", true);
    EXPECT_EQ(d.hard_owner_keys, (std::vector<std::string>{"bar", "Foo"}));
    d.set_entry_hard_owner("foo", false);
    d.set_entry_hard_owner("BAR", false);
    EXPECT_TRUE(d.hard_owner_keys.empty());

    for (const char* k : {"acad_field", "ACAD_Field"}) EXPECT_TRUE(Dictionary::is_canonical_hard_owner_key(k));
    for (const char* k : {"ACAD_FIELDS", ""}) EXPECT_FALSE(Dictionary::is_canonical_hard_owner_key(k));
    EXPECT_TRUE(d.owns_hard("ACAD_FIELD"));
    EXPECT_FALSE(d.owns_hard("X"));
    d.hard_owner_flag = 1;
    EXPECT_TRUE(d.owns_hard("X"));
}

TEST(XRecordValueType, GroupCodeClasses) {
    using T = XRecordValueType;
    struct Case {
        std::int32_t code;
        T type;
    } cases[] = {
        {5, T::Handle},      {105, T::Handle},      {320, T::Handle},       {390, T::Handle},
        {480, T::Handle},    {481, T::Handle},      {1005, T::Handle},      {-1, T::Handle},
        {330, T::ObjectPointer}, {369, T::ObjectPointer}, {1004, T::BinaryChunk}, {310, T::BinaryChunk},
        {999, T::Text},      {1000, T::Text},       {0, T::Text},           {4, T::Text},
        {1043, T::Point3D},  {10, T::Point3D},      {1070, T::Int16},       {1071, T::Int32},
        {104, T::Unknown},   {200, T::Unknown},     {500, T::Unknown},      {1100, T::Unknown},
        {160, T::Int64},     {280, T::Byte},        {290, T::Boolean},      {460, T::Double},
    };
    for (const auto& c : cases) EXPECT_EQ(xrecord_value_type(c.code), c.type) << c.code;
}

TEST(XRecord, ReferencesAndSynchronisation) {
    auto x = XRecord::named("Data");
    EXPECT_TRUE(x.changed);
    EXPECT_FALSE(x.references_as_read);
    EXPECT_FALSE(x.kept);
    x.entries = {{1, Handle(7)}, {330, Handle(3)}, {2, Handle(7)}};
    x.object_references = {{3, ProxyObjectReference::SoftPointer}};
    EXPECT_EQ(x.get_references(), (std::vector<Handle>{Handle(3), Handle(7)}));

    auto y = XRecord::named("Sync");
    y.entries = {{330, Handle(10)}, {1, std::string("x")}, {360, Handle(20)}, {1005, Handle(30)}};
    y.object_references = {{99, ProxyObjectReference::HardOwner}};
    y.references_as_read = true;
    y.synchronize_object_references();
    EXPECT_EQ(y.object_references, (std::vector<ProxyObjectReference>{{10, ProxyObjectReference::HardOwner},
                                                                       {20, ProxyObjectReference::HardOwner}}));
    EXPECT_FALSE(y.references_as_read);
}

}  // namespace
}  // namespace dravix
