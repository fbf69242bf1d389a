#include "quorvane/doc/entities/tablebreak.hpp"

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace quorvane::doc {
namespace {

using geom::Vec2;
using Rows = std::vector<std::size_t>;

std::vector<Rows> rows_of(const std::vector<TablePart>& parts) {
    std::vector<Rows> out;
    for (const TablePart& p : parts) out.push_back(p.rows);
    return out;
}

Rows range(std::size_t first, std::size_t last) {
    Rows r(last - first);
    std::iota(r.begin(), r.end(), first);
    return r;
}

// Ten rows of height 1 under a title and a header, four columns 20 wide in
// all, broken into parts at most 5 high, placed to the right.
struct TableBreakTest : ::testing::Test {
    std::vector<double> cols{5.0, 5.0, 5.0, 5.0};
    std::vector<double> rows = std::vector<double>(10, 1.0);
    TableBreak breaks;
    TableShape shape() const {
        return TableShape{.insert = {100.0, 50.0},
                          .col_widths = cols,
                          .row_heights = rows,
                          .title = true,
                          .header = true,
                          .breaks = &breaks};
    }
    void SetUp() override {
        breaks.enabled = true;
        breaks.height = 5.0;
    }
};

TEST_F(TableBreakTest, UnbrokenTablesAreOnePartAtTheInsertionPoint) {
    TableBreak off = breaks;
    off.enabled = false;
    TableBreak no_limit = breaks;
    no_limit.height = 0.0;
    no_limit.heights = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
    TableBreak infinite = breaks;
    infinite.height = std::numeric_limits<double>::infinity();
    for (const TableBreak* b : std::vector<const TableBreak*>{nullptr, &off, &no_limit, &infinite}) {
        TableShape t = shape();
        t.breaks = b;
        const auto parts = table_parts(t);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].rows, range(0, 10));
        EXPECT_EQ(parts[0].origin, (Vec2{100.0, 50.0}));
        EXPECT_EQ(table_grip_points(t), std::vector<Vec2>{(Vec2{100.0, 50.0})});
    }
}

TEST_F(TableBreakTest, RepeatedHeadRowsStartEveryPart) {
    const auto parts = table_parts(shape());
    EXPECT_EQ(rows_of(parts), (std::vector<Rows>{range(0, 5), {0, 1, 5, 6, 7}, {0, 1, 8, 9}}));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].origin, (Vec2{100.0, 50.0}));
    EXPECT_EQ(parts[1].origin, (Vec2{120.5, 50.0}));
    EXPECT_EQ(parts[2].origin, (Vec2{141.0, 50.0}));
    EXPECT_EQ(table_grip_points(shape()), (std::vector<Vec2>{{100.0, 50.0}, {120.5, 50.0}, {141.0, 50.0}}));

    breaks.direction = BreakDirection::Left;
    EXPECT_EQ(table_parts(shape())[2].origin, (Vec2{59.0, 50.0}));
}

TEST_F(TableBreakTest, WithoutRepeatedHeadOnlyTheFirstPartHasIt) {
    breaks.repeat_top = false;
    EXPECT_EQ(rows_of(table_parts(shape())), (std::vector<Rows>{range(0, 5), range(5, 10)}));
}

TEST_F(TableBreakTest, DownwardPartsStackByTheirHeightAndSpacing) {
    breaks.direction = BreakDirection::Down;
    const auto parts = table_parts(shape());
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].origin, (Vec2{100.0, 44.5}));
    EXPECT_EQ(parts[2].origin, (Vec2{100.0, 39.0}));
    // The last part is 4 rows high.
    const geom::Bounds2 box = table_bounds(shape());
    EXPECT_EQ(box.min, (Vec2{100.0, 35.0}));
    EXPECT_EQ(box.max, (Vec2{120.0, 50.0}));
}

TEST_F(TableBreakTest, RepeatedBottomRowEndsEveryPart) {
    breaks.repeat_bottom = true;
    // Head 2 + bottom 1 leave room for 2 body rows in each part.
    EXPECT_EQ(rows_of(table_parts(shape())),
              (std::vector<Rows>{{0, 1, 2, 3, 9}, {0, 1, 4, 5, 9}, {0, 1, 6, 7, 9}, {0, 1, 8, 9}}));

    // With nothing but head rows and the last row there is no bottom row.
    rows = {1.0, 1.0, 1.0};
    EXPECT_EQ(rows_of(table_parts(shape())), (std::vector<Rows>{{0, 1, 2}}));
}

TEST_F(TableBreakTest, RowTallerThanTheLimitFormsAPartOfItsOwn) {
    rows[6] = 8.0;
    EXPECT_EQ(rows_of(table_parts(shape())),
              (std::vector<Rows>{range(0, 5), {0, 1, 5}, {0, 1, 6}, {0, 1, 7, 8, 9}}));
}

TEST_F(TableBreakTest, PerPartHeightsOverrideTheCommonHeight) {
    breaks.height = 0.0;
    breaks.heights = {3.0};
    EXPECT_EQ(rows_of(table_parts(shape())), (std::vector<Rows>{{0, 1, 2}, {0, 1, 3, 4, 5, 6, 7, 8, 9}}));

    breaks.height = 5.0;
    breaks.heights = {3.0, -2.0, 4.0};  // a bad entry falls back to the common height
    EXPECT_EQ(rows_of(table_parts(shape())), (std::vector<Rows>{{0, 1, 2}, {0, 1, 3, 4, 5}, {0, 1, 6, 7}, {0, 1, 8, 9}}));
}

TEST_F(TableBreakTest, OffsetsMoveOnlyTheirOwnPart) {
    breaks.offsets = {{2.0, -1.0}};
    const auto parts = table_parts(shape());
    EXPECT_EQ(parts[1].origin, (Vec2{122.5, 49.0}));
    EXPECT_EQ(parts[2].origin, (Vec2{141.0, 50.0}));

    breaks.offsets = {{std::numeric_limits<double>::infinity(), 1.0}};
    EXPECT_EQ(table_parts(shape())[1].origin, (Vec2{120.5, 50.0}));
}

TEST_F(TableBreakTest, BadSizesCountAsZero) {
    cols = {10.0, -5.0, std::numeric_limits<double>::quiet_NaN(), 10.0};
    breaks.spacing = -3.0;
    rows[3] = std::numeric_limits<double>::infinity();
    const auto parts = table_parts(shape());
    EXPECT_EQ(rows_of(parts), (std::vector<Rows>{range(0, 6), {0, 1, 6, 7, 8}, {0, 1, 9}}));
    EXPECT_EQ(parts[1].origin, (Vec2{120.0, 50.0}));
}

TEST_F(TableBreakTest, RowsAndPartsAreBounded) {
    rows = std::vector<double>(20'000, 1.0);
    breaks.height = 3.0;  // head 2 + one body row per part
    const auto parts = table_parts(shape());
    ASSERT_EQ(parts.size(), MAX_TABLE_PARTS);
    EXPECT_EQ(parts[998].rows, (Rows{0, 1, 1000}));
    // The last part takes every remaining body row up to the 10,000th row.
    EXPECT_EQ(parts.back().rows.size(), 2u + (MAX_TABLE_ROWS - 1001));
    EXPECT_EQ(parts.back().rows.back(), MAX_TABLE_ROWS - 1);

    TableBreak off;
    TableShape t = shape();
    t.breaks = &off;
    EXPECT_EQ(table_parts(t)[0].rows.size(), MAX_TABLE_ROWS);
}

TEST_F(TableBreakTest, CellAtPointSearchesThePartsInOrder) {
    struct Case {
        Vec2 p;
        std::optional<std::pair<std::size_t, std::size_t>> want;
    };
    const std::vector<Case> cases{
        {{100.1, 49.9}, std::pair{0u, 0u}},
        {{100.0, 50.0}, std::pair{0u, 0u}},
        {{105.0, 49.0}, std::pair{0u, 0u}},    // on both lines: the upper row, the left column
        {{119.9, 45.1}, std::pair{4u, 3u}},
        {{121.0, 49.5}, std::pair{0u, 0u}},    // a repeated title answers as row 0
        {{126.0, 46.5}, std::pair{6u, 1u}},
        {{142.0, 46.5}, std::pair{9u, 0u}},
        {{99.9, 49.0}, std::nullopt},          // left of every part
        {{101.0, 50.1}, std::nullopt},         // above every part
        {{120.2, 49.0}, std::nullopt},         // in the gap between parts
        {{101.0, 44.5}, std::nullopt},         // below the first part
        {{std::numeric_limits<double>::quiet_NaN(), 49.0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(table_cell_at_point(shape(), c.p), c.want) << c.p.x << "," << c.p.y;

    cols.clear();
    EXPECT_EQ(table_cell_at_point(shape(), {100.0, 49.0}), std::nullopt);
}

TEST_F(TableBreakTest, BoundsSkipPartsThatAreNotFinite) {
    const geom::Bounds2 box = table_bounds(shape());
    EXPECT_EQ(box.min, (Vec2{100.0, 45.0}));
    EXPECT_EQ(box.max, (Vec2{161.0, 50.0}));

    TableShape t = shape();
    t.insert = {std::numeric_limits<double>::infinity(), 0.0};
    EXPECT_TRUE(table_bounds(t).is_empty());
}

TEST(TableBreakEmpty, TableWithoutRowsIsOneEmptyPart) {
    TableBreak b;
    b.enabled = true;
    b.height = 5.0;
    const TableShape t{.insert = {1.0, 2.0}, .title = true, .header = true, .breaks = &b};
    const auto parts = table_parts(t);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0].rows.empty());
    EXPECT_EQ(parts[0].origin, (Vec2{1.0, 2.0}));
    EXPECT_EQ(table_cell_at_point(t, {1.0, 2.0}), std::nullopt);
}


TEST(TableBreakJson, WritesInDeclaredOrderAndReadsBack) {
    TableBreak b;
    b.enabled = true;
    b.direction = BreakDirection::Down;
    b.height = 5.0;
    b.heights = {3.0};
    b.offsets = {{2.0, -1.0}};
    const std::string text = record::write_text(b);
    EXPECT_EQ(text, R"({"enabled":true,"direction":"down","repeatTop":true,"repeatBottom":false,"height":5.0,)"
                    R"("heights":[3.0],"spacing":0.5,"offsets":[{"x":2.0,"y":-1.0}]})");
    auto back = record::read_text<TableBreak>(text);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, b);

    DataLink link{.path = "parts.csv", .start_row = 2};
    EXPECT_EQ(record::write_text(link), R"({"path":"parts.csv","startRow":2})");
}

TEST(TableBreakJson, MissingKeysTakeTheirDefaults) {
    auto b = record::read_text<TableBreak>(R"({"enabled":true})");
    ASSERT_TRUE(b) << b.error().message();
    TableBreak want;
    want.enabled = true;
    EXPECT_EQ(*b, want);
    EXPECT_EQ(b->direction, BreakDirection::Right);
    EXPECT_TRUE(b->repeat_top);
    EXPECT_FALSE(b->repeat_bottom);
    EXPECT_EQ(b->height, 0.0);
    EXPECT_EQ(b->spacing, 0.5);

    auto arr = record::read_text<TableBreak>(R"([true,"left"])");
    ASSERT_TRUE(arr) << arr.error().message();
    EXPECT_EQ(arr->direction, BreakDirection::Left);
    EXPECT_EQ(arr->spacing, 0.5);

    auto link = record::read_text<DataLink>(R"({"startRow":7})");
    ASSERT_TRUE(link) << link.error().message();
    EXPECT_EQ(*link, (DataLink{.path = "", .start_row = 7}));
}

TEST(TableBreakJson, BadValuesAreRefused) {
    for (const char* text : {R"({"direction":"Down"})", R"({"direction":"up"})", R"({"enabled":true,"enabled":false})",
                             R"({"height":null})"}) {
        EXPECT_FALSE(record::read_text<TableBreak>(text)) << text;
    }
    auto unknown = record::read_text<TableBreak>(R"({"direction":"Down"})");
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().message().find("unknown variant `Down`, expected one of `right`, `left`, `down`"),
              std::string::npos)
        << unknown.error().message();
    for (const char* text : {R"({"startRow":-1})", R"({"startRow":1.5})", R"({"startRow":"3"})"})
        EXPECT_FALSE(record::read_text<DataLink>(text)) << text;
}

TEST(TableBreakJson, DefaultTextsAreExact) {
    EXPECT_EQ(record::write_text(TableBreak{}),
              R"({"enabled":false,"direction":"right","repeatTop":true,"repeatBottom":false,"height":0.0,)"
              R"("heights":[],"spacing":0.5,"offsets":[]})");
    EXPECT_EQ(record::write_text(DataLink{}), R"({"path":"","startRow":0})");
    // The value tree, as the entity form builds it, keeps its keys in byte order.
    EXPECT_EQ(json::write(record::to_value(TableBreak{})),
              R"({"direction":"right","enabled":false,"height":0.0,"heights":[],"offsets":[],)"
              R"("repeatBottom":false,"repeatTop":true,"spacing":0.5})");
}

// The reader keeps every value as read, non-positive and huge ones included;
// only the part layout decides what counts.
TEST(TableBreakJson, ReaderShapesAndValuesKeptAsRead) {
    struct Case {
        const char* text;
        TableBreak want;
    };
    auto with = [](auto change) {
        TableBreak b;
        change(b);
        return b;
    };
    const std::vector<Case> cases{
        {"{}", TableBreak{}},
        {"[]", TableBreak{}},
        {R"({"enabled":true,"height":40})", with([](TableBreak& b) {
             b.enabled = true;
             b.height = 40.0;
         })},
        {R"({"direction":"down"})", with([](TableBreak& b) { b.direction = BreakDirection::Down; })},
        {R"({"direction":{"down":null}})", with([](TableBreak& b) { b.direction = BreakDirection::Down; })},
        {R"({"offsets":[{"x":1,"y":2}],"extra":{"offsets":"x"},"Enabled":true})",
         with([](TableBreak& b) { b.offsets = {{1.0, 2.0}}; })},
        {R"({"offsets":[[3,4]],"heights":[-1,0,1e300],"spacing":-2})", with([](TableBreak& b) {
             b.offsets = {{3.0, 4.0}};
             b.heights = {-1.0, 0.0, 1e300};
             b.spacing = -2.0;
         })},
        {R"([true,"left"])", with([](TableBreak& b) {
             b.enabled = true;
             b.direction = BreakDirection::Left;
         })},
    };
    for (const Case& c : cases) {
        auto r = record::read_text<TableBreak>(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error().message();
        EXPECT_EQ(*r, c.want) << c.text;
    }

    struct Link {
        const char* text;
        DataLink want;
    };
    for (const Link& c : {Link{"{}", {}}, Link{"[]", {}}, Link{R"({"startRow":3})", {.path = "", .start_row = 3}},
                          Link{R"({"startRow":18446744073709551615})", {.path = "", .start_row = UINT64_MAX}},
                          Link{R"(["d.csv",2])", {.path = "d.csv", .start_row = 2}}}) {
        auto r = record::read_text<DataLink>(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error().message();
        EXPECT_EQ(*r, c.want) << c.text;
    }

    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& b : {
             Bad{R"({"enabled":1})", "invalid type: integer `1`, expected a boolean"},
             Bad{R"({"direction":"Down"})", "unknown variant `Down`, expected one of `right`, `left`, `down`"},
             Bad{R"({"direction":{"down":null,"up":null}})", "invalid value: map, expected map with a single key"},
             Bad{R"({"heights":[1,"2"]})", "invalid type: string \"2\", expected f64"},
             Bad{R"({"offsets":[{"x":1}]})", "missing field `y`"},
             Bad{R"([false,"right",true,false,0,[],0.5,[],1])", "invalid length 9, expected fewer elements in array"},
         }) {
        auto r = record::read_text<TableBreak>(b.text);
        ASSERT_FALSE(r) << b.text;
        EXPECT_EQ(r.error().message(), b.message) << b.text;
    }
    for (const Bad& b : {
             Bad{R"({"path":"a.csv","path":"a.csv"})", "duplicate field `path`"},
             Bad{R"({"startRow":-1})", "invalid value: integer `-1`, expected u64"},
             Bad{R"({"startRow":1.5})", "invalid type: floating point `1.5`, expected u64"},
             Bad{R"(["a.csv",0,0])", "invalid length 3, expected fewer elements in array"},
         }) {
        auto r = record::read_text<DataLink>(b.text);
        ASSERT_FALSE(r) << b.text;
        EXPECT_EQ(r.error().message(), b.message) << b.text;
    }
}

}  // namespace
}  // namespace quorvane::doc
