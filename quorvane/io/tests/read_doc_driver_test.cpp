#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corpus_dir.hpp"
#include "ostrel/base/ascii.hpp"
#include "ostrel/dxf/reader.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "read_doc_fixture.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_doc_test::file;
using read_doc_test::read_pairs;
using read_doc_test::section;
using read_test::operator+;
using read_test::Pairs;

const Pairs kLine{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}};

TEST(ReadDocDriver, FilesThatCannotBeReadGiveOneMessage) {
    const std::string garbage = "999999999999\nx\n";
    const auto codec = ostrel::dxf::parse_with_limit(std::as_bytes(std::span(garbage)), 1000);
    ASSERT_FALSE(codec);
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        {read_doc_test::text_of({{0, "EOF"}}), "no sections found"},
        {read_doc_test::text_of({{0, "LINE"}, {8, "0"}, {0, "EOF"}}), "no sections found"},
        {garbage, codec.error().message()},
    };
    for (const Case& c : cases) {
        const auto r = read_doc_test::read_text(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().message(), c.message);
    }
}

TEST(ReadDocDriver, EntitiesOnlyFileGetsTheDefaults) {
    const auto r = read_pairs(file(section("ENTITIES", kLine)));
    ASSERT_TRUE(r) << r.error().message();
    const doc::Drawing& d = r->drawing;
    EXPECT_EQ(d.header.i64("INSUNITS", -1), 0);
    EXPECT_EQ(d.header.i64("MEASUREMENT", -1), 0);  // the imperial defaults stay
    ASSERT_FALSE(d.layers.empty());
    EXPECT_EQ(d.layers.front(), doc::Layer{});
    ASSERT_EQ(d.layouts.size(), 1u);
    EXPECT_EQ(d.layouts[0].name, "Layout1");
    ASSERT_EQ(d.model.len(), 1u);
    EXPECT_TRUE(std::holds_alternative<doc::Line>(d.model.begin()->kind));
    EXPECT_TRUE(r->skipped.empty());
    EXPECT_TRUE(r->warnings.empty());
}

TEST(ReadDocDriver, HeaderVariables) {
    const doc::Header defaults = [] {
        doc::Header h = doc::Header::imperial();
        h.set("INSUNITS", doc::HVal::integer(0));
        return h;
    }();
    struct Case {
        Pairs body;
        std::string name;
        std::optional<doc::HVal> want;  // none: as the defaults have it
    };
    const std::vector<Case> cases{
        {{{9, "$ANGBASE"}, {50, "90"}}, "ANGBASE", doc::HVal::real(1.5707963267948966)},
        {{{9, "$DIMJOGANG"}, {40, "0.7853981633974483"}}, "DIMJOGANG", doc::HVal::real(45.0)},
        {{{9, "$DIMDSEP"}, {70, "44"}}, "DIMDSEP", doc::HVal::str(",")},
        {{{9, "$DIMDSEP"}, {70, "9"}}, "DIMDSEP", std::nullopt},
        {{{9, "$SNAPUNIT"}, {10, "0"}, {20, "0.5"}}, "SNAPUNIT", std::nullopt},
        {{{9, "$GRIDUNIT"}, {10, "0"}, {20, "0.5"}}, "GRIDUNIT", doc::HVal::point({0, 0.5, 0})},
        {{{9, "$$handseed"}, {5, "2B0"}}, "HANDSEED", doc::HVal::str("2B0")},
        {{{9, "$ACADVER"}, {1, "AC1032"}}, "ACADVER", doc::HVal::str("AC1032")},
        {{{9, "$PSTYLEMODE"}, {290, "1"}}, "PSTYLEMODE", doc::HVal::integer(1)},
        {{{9, "$LWDISPLAY"}, {290, "0"}}, "LWDISPLAY", doc::HVal::integer(0)},
        {{{9, "$INSBASE"}, {10, "1"}, {20, "2"}, {30, "3"}}, "INSBASE", doc::HVal::point({1, 2, 3})},
        {{{9, "$EXTMIN"}, {10, "1"}, {20, "2"}}, "EXTMIN", doc::HVal::point({1, 2, 0})},
        {{{9, "$INSBASE"}, {10, "1"}, {20, "2"}, {30, "3"}, {40, "4"}}, "INSBASE", std::nullopt},
        {{{9, "$INSBASE"}, {20, "1"}, {10, "2"}}, "INSBASE", std::nullopt},
        {{{9, "$LTSCALE"}}, "LTSCALE", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = read_pairs(file(section("HEADER", c.body)));
        ASSERT_TRUE(r);
        const doc::HVal* got = r->drawing.header.get(c.name);
        const doc::HVal* dflt = defaults.get(c.name);
        if (c.want) {
            ASSERT_NE(got, nullptr) << c.name;
            EXPECT_EQ(*got, *c.want) << c.name;
        } else if (dflt == nullptr) {
            EXPECT_EQ(got, nullptr) << c.name;
        } else {
            ASSERT_NE(got, nullptr) << c.name;
            EXPECT_EQ(*got, *dflt) << c.name;
        }
    }
}

Pairs own_seed_objects(const std::string& seed) {
    return section("OBJECTS", {{0, "DICTIONARY"},
                               {5, "C"},
                               {3, "QUORVANE_HANDSEED"},
                               {350, "9000"},
                               {0, "XRECORD"},
                               {5, "9000"},
                               {330, "C"},
                               {100, "AcDbXrecord"},
                               {1, seed}});
}

Pairs line_with(const std::string& handle) { return Pairs{{0, "LINE"}, {5, handle}} + Pairs(kLine.begin() + 1, kLine.end()); }

TEST(ReadDocDriver, HandleSeedRules) {
    const Pairs tables = section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {5, "2AF"}, {0, "ENDTAB"}});
    const auto handseed = [](const std::string& h) { return section("HEADER", {{9, "$HANDSEED"}, {5, h}}); };
    struct Case {
        std::string what;
        Pairs sections;
        std::uint64_t seed;
    };
    const std::vector<Case> cases{
        {"largest handle anywhere", tables, 0x2B0},
        {"lower $HANDSEED", handseed("100") + tables, 0x2B0},
        {"higher $HANDSEED", handseed("400") + tables, 0x400},
        {"own file: objects not scanned", section("ENTITIES", line_with("2A")) + own_seed_objects("500"), 0x500},
        {"own entry wins over $HANDSEED",
         handseed("800") + section("ENTITIES", line_with("2A")) + own_seed_objects("500"), 0x500},
        {"own entry below the entities", section("ENTITIES", line_with("6A0")) + own_seed_objects("500"), 0x6A1},
        {"own file: block heads and ends not scanned",
         section("BLOCKS", Pairs{{0, "BLOCK"}, {5, "F00"}, {2, "B"}} + line_with("2A") + Pairs{{0, "endblk"}, {5, "F01"}}) +
             own_seed_objects("500"),
         0x500},
        {"top-range entity handle", section("ENTITIES", line_with("FFFFFFFF00000001")), 0x100},
        {"top-range stored seed ignored", handseed("FFFFFFFF00000005"), 0x100},
    };
    for (const Case& c : cases) {
        const auto r = read_pairs(file(c.sections));
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->drawing.handle_seed, c.seed) << c.what;
        EXPECT_TRUE(r->drawing.taken_handles.empty()) << c.what;
    }
}

TEST(ReadDocDriver, TopRangeHandleKeptOnItsEntity) {
    const auto r = read_pairs(file(section("ENTITIES", line_with("FFFFFFFF00000001") + line_with("FFFFFFFF00000001"))));
    ASSERT_TRUE(r);
    std::vector<std::uint64_t> handles;
    for (const doc::Entity& e : r->drawing.model) handles.push_back(e.handle.value);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0], 0xFFFFFFFF00000001ULL);
    // The duplicate gets a handle below the top range, never the reserved one again.
    EXPECT_EQ(handles[1], 0x100u);
}

TEST(ReadDocDriver, RecordsOutsideSectionsCounted) {
    const Pairs stray{{0, "LINE"}, {8, "0"}, {0, "CIRCLE"}, {8, "0"}};
    const auto with = read_pairs(file(section("ENTITIES", kLine) + stray + section("HEADER", {})));
    ASSERT_TRUE(with);
    EXPECT_EQ(with->skipped, (document::Skipped{{"(no section)", 2}}));
    // The drawing carries the same counts as the read result.
    EXPECT_EQ(with->drawing.skipped, with->skipped);
    const auto without = read_pairs(file(section("ENTITIES", kLine)));
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->skipped.contains("(no section)"));
}

Pairs viewport(int id, const Pairs& more = {}) {
    return Pairs{{0, "VIEWPORT"}, {8, "0"}, {67, "1"}, {10, "5"}, {20, "5"}, {40, "4"}, {41, "3"}, {69, std::to_string(id)}} +
           more;
}

std::vector<std::uint32_t> viewport_ids(const doc::Layout& l) {
    std::vector<std::uint32_t> ids;
    for (const doc::Entity& e : l.paper)
        if (const auto* v = doc::kind_if<doc::Viewport>(e.kind)) ids.push_back(v->id);
    return ids;
}

TEST(ReadDocDriver, ViewportNumbersOfLayoutsWithoutPaperView) {
    const Pairs paper_line = kLine + Pairs{{67, "1"}};
    const Pairs paper_view = viewport(0, {{1001, "QUORVANE"}, {1000, "PAPERVIEW"}});
    struct Case {
        std::string what;
        Pairs entities;
        std::vector<std::uint32_t> ids;
    };
    const std::vector<Case> cases{
        {"all zero: numbered by position", paper_line + viewport(0) + viewport(0), {2, 3}},
        {"a sheet viewport: unchanged", viewport(0) + viewport(1) + viewport(0), {0, 1, 0}},
        {"first entity a zero viewport", viewport(0) + viewport(4), {1, 4}},
        {"zero viewport not first", paper_line + viewport(0) + viewport(4), {0, 4}},
        {"the file had a paper view", paper_view + paper_line + viewport(0) + viewport(0), {0, 0}},
    };
    for (const Case& c : cases) {
        const auto r = read_pairs(file(section("ENTITIES", c.entities)));
        ASSERT_TRUE(r) << c.what;
        ASSERT_EQ(r->drawing.layouts.size(), 1u) << c.what;
        EXPECT_EQ(viewport_ids(r->drawing.layouts[0]), c.ids) << c.what;
    }
}

TEST(ReadDocDriver, HatchWarningCountsHatches) {
    EXPECT_EQ(document::hatch_warning(0), std::nullopt);
    EXPECT_EQ(document::hatch_warning(1),
              "DXF: 1 hatch has more boundary curve points than Quorvane reads from one file; past that, elliptic "
              "and spline edges were read coarsely.");
    EXPECT_EQ(document::hatch_warning(2),
              "DXF: 2 hatches have more boundary curve points than Quorvane reads from one file; past that, elliptic "
              "and spline edges were read coarsely.");
}

namespace fs = std::filesystem;

// Every sample file, damaged ones included, reads into a drawing whose
// entities all carry distinct handles below what the seed will issue.
TEST(ReadDocDriver, EveryCorpusFileReads) {
    const fs::path dir = corpus::dxf_dir();
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no DXF corpus at " << dir;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string ext = ostrel::base::to_ascii_lower(e.path().extension().string());
        if (e.is_regular_file() && ext == ".dxf") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto r = read_doc_test::read_text(bytes);
        ASSERT_TRUE(r) << path << ": " << r.error().message();
        const doc::Drawing& d = r->drawing;
        EXPECT_FALSE(d.layouts.empty()) << path;
        ASSERT_FALSE(d.layers.empty()) << path;
        EXPECT_TRUE(std::any_of(d.layers.begin(), d.layers.end(), [](const doc::Layer& l) { return l.name == "0"; }))
            << path;
        EXPECT_TRUE(d.taken_handles.empty()) << path;
        std::set<std::uint64_t> seen;
        std::size_t count = 0;
        const auto note = [&](const doc::EntityStore& s) {
            for (const doc::Entity& e : s) {
                seen.insert(e.handle.value);
                ++count;
                if (e.handle.value < doc::Drawing::HANDLE_CEILING) {
                    EXPECT_LT(e.handle.value, d.handle_seed) << path;
                }
            }
        };
        note(d.model);
        for (const doc::Layout& l : d.layouts) note(l.paper);
        EXPECT_EQ(seen.size(), count) << path << ": handles repeat across spaces";
    }
}

}  // namespace
