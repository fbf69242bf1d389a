#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dravix/entities/hatch_pattern.hpp"
#include "dravix/xdata/extended_data.hpp"

namespace dravix {
namespace {

using V = XDataValue;
const V OPEN = V::control("{"), CLOSE = V::control("}");

std::vector<std::string> names(const ExtendedData& x) {
    std::vector<std::string> out;
    for (const auto& r : x.records) out.push_back(r.application_name);
    return out;
}

ExtendedData three_records() {
    ExtendedData x;
    for (const char* n : {"A", "ACAD", "B"}) x.add_record(ExtendedDataRecord(n));
    return x;
}

TEST(ExtendedData, LookupsAreExactAndFirstWins) {
    ExtendedData x = three_records();
    EXPECT_FALSE(x.get_record("acad"));
    ExtendedDataRecord second("A");
    second.values.push_back(V::int16(2));
    x.add_record(second);
    EXPECT_TRUE(x.get_record("A")->values.empty());
    auto removed = x.remove_record("A");
    ASSERT_TRUE(removed);
    EXPECT_EQ(names(x), (std::vector<std::string>{"ACAD", "B", "A"}));
    EXPECT_FALSE(x.remove_record("Z"));
    EXPECT_NE(V::real(NAN), V::real(NAN));
    EXPECT_NE(V::real(V::Tag::Distance, 1), V::real(1));
}

TEST(ExtendedData, UpsertKeepsThePlaceMergeMovesToTheEnd) {
    ExtendedData x = three_records();
    ExtendedDataRecord acad("ACAD");
    acad.values.push_back(V::int16(1));
    x.upsert_record(acad);
    EXPECT_EQ(names(x), (std::vector<std::string>{"A", "ACAD", "B"}));
    EXPECT_EQ(x.records[1].values.size(), 1u);
    x.merge_modeled_record(ExtendedDataRecord("ACAD"));
    EXPECT_EQ(names(x), (std::vector<std::string>{"A", "B", "ACAD"}));
    EXPECT_EQ(x.records[2].values, (std::vector<V>{V::int16(1)}));  // no incoming values: base kept
    x.merge_modeled_record(ExtendedDataRecord("NEW"));
    EXPECT_EQ(names(x).back(), "NEW");
}

TEST(ExtendedData, MergeTable) {
    struct Case {
        const char* what;
        std::vector<V> base, incoming, expected;
    } cases[] = {
        {"group replaced",
         {V::string("X"), V::string("K"), OPEN, V::int16(1), CLOSE, V::real(2)},
         {V::string("K"), OPEN, V::int16(5), V::int16(6), CLOSE},
         {V::string("X"), V::string("K"), OPEN, V::int16(5), V::int16(6), CLOSE, V::real(2)}},
        {"nested group replaced whole",
         {V::string("K"), OPEN, OPEN, V::int16(1), CLOSE, CLOSE, V::real(2)},
         {V::string("K"), OPEN, V::int16(5), CLOSE},
         {V::string("K"), OPEN, V::int16(5), CLOSE, V::real(2)}},
        {"group key missing: appended",
         {V::real(2)},
         {V::string("K"), OPEN, V::int16(5), CLOSE},
         {V::real(2), V::string("K"), OPEN, V::int16(5), CLOSE}},
        {"group never closed: appended",
         {V::string("K"), OPEN, V::int16(1)},
         {V::string("K"), OPEN, CLOSE},
         {V::string("K"), OPEN, V::int16(1), V::string("K"), OPEN, CLOSE}},
        {"positional by tag",
         {V::int16(1), V::real(2), V::int16(3)},
         {V::int16(9), V::int16(8)},
         {V::int16(9), V::real(2), V::int16(8)}},
        {"positional skips ahead",
         {V::int16(1), V::real(2), V::int16(3)},
         {V::real(7), V::int16(8)},
         {V::int16(1), V::real(7), V::int16(8)}},
        {"a missing tag appends it and the rest",
         {V::int16(1), V::real(2)},
         {V::string("s"), V::int16(8)},
         {V::int16(1), V::real(2), V::string("s"), V::int16(8)}},
        {"no stored record", {}, {V::int16(4)}, {V::int16(4)}},
    };
    for (const auto& c : cases) {
        ExtendedData x;
        if (!c.base.empty()) {
            ExtendedDataRecord r("APP");
            r.values = c.base;
            x.add_record(r);
        }
        ExtendedDataRecord in("APP");
        in.values = c.incoming;
        x.merge_modeled_record(in);
        ASSERT_EQ(x.records.size(), 1u) << c.what;
        EXPECT_EQ(x.records[0].values, c.expected) << c.what;
    }
}

TEST(HatchPattern, OriginLivesInTheAcadRecord) {
    ExtendedData x;
    EXPECT_FALSE(stored_pattern_origin(x));
    ExtendedDataRecord acad("ACAD");
    acad.values = {V::string("g"), OPEN, V::point(5, 6, 0), CLOSE};
    x.add_record(ExtendedDataRecord("OTHER"));
    x.add_record(acad);
    EXPECT_FALSE(stored_pattern_origin(x));  // only a nested point
    ASSERT_TRUE(record_pattern_origin(x, 1, 2));
    EXPECT_EQ(x.records[1].values.back(), V::point(1, 2, 0));
    EXPECT_EQ(x.records[1].values.size(), 5u);
    EXPECT_EQ(stored_pattern_origin(x), (std::pair{1.0, 2.0}));
    ASSERT_TRUE(record_pattern_origin(x, 3, 4));
    EXPECT_EQ(x.records[1].values.size(), 5u);  // replaced in place
    EXPECT_FALSE(record_pattern_origin(x, INFINITY, 0));

    ExtendedData bad;
    ExtendedDataRecord nan_point("ACAD");
    nan_point.values = {CLOSE, V::point(NAN, 0, 0), V::point(1, 1, 0)};
    bad.add_record(nan_point);
    EXPECT_FALSE(stored_pattern_origin(bad));  // the first top-level point decides
}

TEST(HatchPattern, SetOriginShiftsEveryLine) {
    std::vector<HatchPatternLine> lines(2);
    lines[0].base_x = 1, lines[1].base_y = 2;
    ExtendedData x;
    ASSERT_TRUE(set_pattern_origin(x, lines, 10, 20));
    EXPECT_EQ(lines[0].base_x, 11);
    EXPECT_EQ(lines[1].base_y, 22);
    ASSERT_TRUE(set_pattern_origin(x, lines, 0, 0));
    EXPECT_EQ(lines[0].base_x, 1);
    EXPECT_EQ(stored_pattern_origin(x), (std::pair{0.0, 0.0}));

    auto before_lines = lines;
    auto before_x = x;
    EXPECT_FALSE(set_pattern_origin(x, lines, INFINITY, 0));
    lines[0].base_x = std::numeric_limits<double>::max();
    before_lines = lines;
    EXPECT_FALSE(set_pattern_origin(x, lines, std::numeric_limits<double>::max(), 0));
    EXPECT_EQ(lines, before_lines);
    EXPECT_EQ(x, before_x);
}

}  // namespace
}  // namespace dravix
