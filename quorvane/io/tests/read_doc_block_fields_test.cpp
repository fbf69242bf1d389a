// What a block definition takes from its BLOCK_RECORD besides its contents:
// the insertion units and the associative-array parameters, the latter only
// when they still fit the block's items.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/entities/array.hpp"
#include "quorvane/io/dxf_read/blocks.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;

Pairs insert_of(const std::string& block, double x) {
    return Pairs{{0, "INSERT"}, {8, "0"}, {2, block}, {10, std::to_string(x)}, {20, "0"}, {30, "0"}};
}

doc::ArrayParams two_in_a_row() {
    doc::ArrayParams p;
    p.source = "Old name";
    p.kind = doc::RectArray{2, 1, 10.0, 0.0, 0.0, 0.0};
    return p;
}

TEST(ReadDocBlockFields, UnitsAndArrayParameters) {
    struct Case {
        const char* what;
        Pairs contents;
        std::optional<BlockSettings> settings;
        bool has_params;
        std::uint8_t units;
        std::optional<std::string> source;  // none: no array kept
    };
    const std::vector<Case> cases{
        {"array that fits", insert_of("Chair", 0) + insert_of("CHAIR", 10), BlockSettings{6, true}, true, 6,
         "Chair"},
        {"one item too many", insert_of("Chair", 0) + insert_of("Chair", 10) + insert_of("Chair", 20),
         BlockSettings{4, true}, true, 4, std::nullopt},
        {"items of two sources", insert_of("Chair", 0) + insert_of("Table", 10), std::nullopt, true, 0,
         std::nullopt},
        {"no parameters", insert_of("Chair", 0) + insert_of("Chair", 10), BlockSettings{255, false}, false, 255,
         std::nullopt},
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        ReadContext rx;
        if (c.settings) rx.block_settings["*U3"] = *c.settings;
        if (c.has_params) rx.array_params["*U3"] = two_in_a_row();
        const auto rec = parse(Pairs{{0, "BLOCK"}, {8, "0"}, {2, "*U3"}, {70, "1"}} + c.contents +
                               Pairs{{0, "ENDBLK"}});
        std::uint64_t cells = 4'000'000;
        document::Skipped skipped;
        auto blocks = document::read_blocks(rec.all(), d, rx, cells, skipped);
        document::place_blocks(d, std::move(blocks), rx, {}, "Layout1");

        const doc::Block* b = d.block("*U3");
        ASSERT_NE(b, nullptr) << c.what;
        EXPECT_EQ(b->units, c.units) << c.what;
        if (c.settings) {
            EXPECT_EQ(b->explodable, c.settings->explodable) << c.what;
        }
        ASSERT_EQ(b->array_data != nullptr, c.source.has_value()) << c.what;
        if (c.source) {
            EXPECT_EQ(b->array_data->params.source, *c.source) << c.what;
            EXPECT_TRUE(b->array_data->params.kind == two_in_a_row().kind) << c.what;
        }
    }
}

}  // namespace
