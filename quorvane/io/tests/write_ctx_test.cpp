#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "ostrel/dxf/reader.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_write;
using ext_test::Pairs;
using ext_test::pairs_of;
using Kind = dxf_ext::DimValue::Kind;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The radians a file gives back for an angle written as group 50: the degrees
// in the file's text form, split into tags by the codec, times the reader's factor.
double read_back(double radians) {
    const std::string text = "50\n" + ostrel::dxf::format_real(degrees(radians)) + "\n";
    const auto tags = ostrel::dxf::parse_with_limit(std::as_bytes(std::span{text.data(), text.size()}), 4);
    EXPECT_TRUE(tags && tags->size() == 1) << text;
    if (!tags || tags->size() != 1) return kNaN;
    return tags->tags()[0].f64() * dxf_read::kDegToRad;
}

// Whether any degree value near the plain product reads back as exactly these
// radians; a wide search, so that the writer's own few steps are checked, not copied.
bool reachable(double radians) {
    double up = radians * 57.29577951308232, down = up;
    for (int step = 0; step <= 64; ++step) {
        if (up * dxf_read::kDegToRad == radians || down * dxf_read::kDegToRad == radians) return true;
        up = std::nextafter(up, kInf);
        down = std::nextafter(down, -kInf);
    }
    return false;
}

// Radians read back bit for bit wherever some degree value reads as them; the
// few that no degree value reads as come back as their nearest neighbour.
void expect_round_trip(double radians) {
    const double back = read_back(radians);
    if (reachable(radians)) {
        EXPECT_EQ(back, radians) << std::hexfloat << radians;
    } else {
        EXPECT_LE(std::fabs(back - radians), std::fabs(std::nextafter(radians, kInf) - radians)) << std::hexfloat
                                                                                                  << radians;
    }
}

TEST(WriteCtxDegrees, AnglesReadBackToTheSameRadians) {
    for (int k = -3600; k <= 3600; ++k) {
        expect_round_trip(k * geom::PI / 180.0);
        // What a file's whole degrees read as must survive every later save exactly.
        const double read = k * dxf_read::kDegToRad;
        EXPECT_EQ(read_back(read), read) << k;
    }
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        const double near = unit(random) * 100.0;
        expect_round_trip(near);
        expect_round_trip(std::ldexp(unit(random), static_cast<int>(random() % 200) - 100));
        const double read = near * 57.0 * dxf_read::kDegToRad;
        EXPECT_EQ(read_back(read), read) << std::hexfloat << read;
    }
    for (const double edge : {0.0, -0.0, 1e-300, -1e300, std::numeric_limits<double>::denorm_min()}) expect_round_trip(edge);
    EXPECT_EQ(degrees(kInf), kInf);
    EXPECT_TRUE(std::isnan(degrees(kNaN)));
}

TEST(WriteCtxBuilders, TextsIntegersAndPoints) {
    TagWriter w;
    {
        std::string owned = "owned";
        w.s(1, owned);
        owned = "changed";  // the list keeps its own copy
    }
    w.s(3, "");
    w.i(70, -5);
    w.p(10, {1.5, kNaN, 3.0});
    w.p(11, {kInf, -kInf, 0.0});
    const Pairs want = {{1, "owned"}, {3, ""},     {70, "-5"},  {10, "1.5"}, {20, "0.0"},
                        {30, "3.0"},  {11, "0.0"}, {21, "0.0"}, {31, "0.0"}};
    EXPECT_EQ(pairs_of(w.tags), want);
    EXPECT_EQ(w.tags[2].value.kind(), ostrel::dxf::ValueKind::Int);
    EXPECT_EQ(w.tags[3].value.kind(), ostrel::dxf::ValueKind::Real);
}

TEST(WriteCtxBuilders, GroupWritesBracesEvenWhenEmpty) {
    TagWriter w;
    w.group("ACAD_REACTORS", 330, {});
    const std::vector<std::string> items = {"1F", "2A"};
    w.group("ACAD_XDICTIONARY", 360, items);
    const Pairs want = {{102, "{ACAD_REACTORS"}, {102, "}"},    {102, "{ACAD_XDICTIONARY"},
                        {360, "1F"},             {360, "2A"},   {102, "}"}};
    EXPECT_EQ(pairs_of(w.tags), want);
}

TEST(WriteCtxBuilders, DimvalInRecordsAndExtendedData) {
    struct Case {
        dxf_ext::DimValue value;
        Pairs record;
        Pairs xdata;
    };
    const std::vector<Case> cases = {
        {{Kind::Real, 2.5, 0, ""}, {{140, "2.5"}}, {{1040, "2.5"}}},
        {{Kind::Real, kNaN, 0, ""}, {{140, "0.0"}}, {{1040, "0.0"}}},
        {{Kind::Integer, 0, 7, ""}, {{140, "7"}}, {{1070, "7"}}},
        {{Kind::Text, 0, 0, "<>mm"}, {{140, "<>mm"}}, {{1000, "<>mm"}}},
        {{Kind::Text, 0, 0, ""}, {}, {{1000, ""}}},
        {{Kind::Handle, 0, 0, "2F"}, {{140, "2F"}}, {{1005, "2F"}}},
        {{Kind::Handle, 0, 0, "0"}, {}, {{1005, "0"}}},
    };
    for (const Case& c : cases) {
        TagWriter rec;
        rec.dimval(140, c.value, false);
        EXPECT_EQ(pairs_of(rec.tags), c.record) << c.value.text;
        TagWriter xd;
        xd.dimval(140, c.value, true);
        EXPECT_EQ(pairs_of(xd.tags), c.xdata) << c.value.text;
    }
}

TEST(HandleIssuer, SkipsTakenValuesAndRecordsWhatItIssues) {
    HandleIssuer handles{0x10, {0x10, 0x11, 0x13}};
    EXPECT_EQ(handles.issue_hex(), "12");
    EXPECT_EQ(handles.issue_hex(), "14");
    EXPECT_TRUE(handles.taken(0x12));
    EXPECT_TRUE(handles.taken(0x14));
    EXPECT_EQ(handles.next(), 0x15u);
    handles.take(0x15);
    EXPECT_EQ(handles.issue(), 0x16u);
    EXPECT_EQ(HandleIssuer{0}.issue(), 1u);  // 0 is never a handle
}

TEST(HandleIssuer, WrapsFromTheLargestValueIntoTheReservedRange) {
    HandleIssuer handles{std::numeric_limits<std::uint64_t>::max()};
    EXPECT_EQ(handles.issue_hex(), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(handles.issue_hex(), "FFFFFFFF00000000");
    // A taken maximum is stepped over the same way.
    HandleIssuer again{std::numeric_limits<std::uint64_t>::max(),
                       {std::numeric_limits<std::uint64_t>::max(), 0xFFFFFFFF00000000ULL}};
    EXPECT_EQ(again.issue_hex(), "FFFFFFFF00000001");
}

ctx::StylePairs styles() { return {{"Standard", "40"}, {"Wide", "41"}}; }

TEST(WriteCtxLookups, NamedFallsBackToTheFirstPairOrZero) {
    struct Case {
        std::string name;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"Wide", "41"}, {"wIDE", "41"}, {"Narrow", "40"}, {" Wide", "40"}, {"", "40"},
    };
    const auto pairs = styles();
    for (const Case& c : cases) EXPECT_EQ(ctx::WriteContext::named(pairs, c.name), c.want) << c.name;
    EXPECT_EQ(ctx::WriteContext::named({}, "Wide"), "0");
}

ctx::WriteContext filled() {
    ctx::WriteContext c;
    c.text_styles = {{"ROMANS", "11"}, {"ÉTÉ", "12"}};
    c.arrow_blocks = {{"_OPEN30", "2F"}};
    c.linetypes = {{"DASHED", "16"}};
    return c;
}

TEST(WriteCtxLookups, StyleIgnoresAsciiCaseButDoesNotTrim) {
    const ctx::WriteContext c = filled();
    EXPECT_EQ(c.style("romans"), "11");
    EXPECT_EQ(c.style(" Romans"), std::nullopt);
    EXPECT_EQ(c.style("été"), std::nullopt);  // only ASCII letters fold
    EXPECT_EQ(c.style("ÉtÉ"), "12");
}

TEST(WriteCtxLookups, EncodeTrimsArrowAndLinetypeNames) {
    using nlohmann::json;
    using VK = dxf_ext::DimVarKind;
    const ctx::WriteContext c = filled();
    struct Case {
        VK kind;
        json value;
        std::optional<dxf_ext::DimValue> want;
    };
    const std::vector<Case> cases = {
        {VK::Block, " _open30\t", dxf_ext::DimValue{Kind::Handle, 0, 0, "2F"}},
        {VK::Block, "  ", dxf_ext::DimValue{Kind::Handle, 0, 0, "0"}},
        {VK::Block, "_Dot", std::nullopt},
        {VK::Linetype, "\u3000dashed ", dxf_ext::DimValue{Kind::Handle, 0, 0, "16"}},
        {VK::Linetype, " ", std::nullopt},
        {VK::Linetype, "Hidden", std::nullopt},
        {VK::TextStyle, "ROMANS", dxf_ext::DimValue{Kind::Handle, 0, 0, "11"}},
        {VK::TextStyle, "romans ", std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(c.encode(k.kind, k.value), k.want) << k.value.dump();
}

TEST(WriteCtxLookups, DefaultContextIsRelease2018WithFlagsClear) {
    const ctx::WriteContext c;
    EXPECT_EQ(c.release, Version::R2018);
    EXPECT_FALSE(c.frozen_341);
    EXPECT_FALSE(c.single_entity);
    EXPECT_TRUE(c.table_styles.empty());
    EXPECT_TRUE(c.assoc.empty());
    EXPECT_EQ(c.style("Standard"), std::nullopt);
}

}  // namespace
}  // namespace quorvane::io
