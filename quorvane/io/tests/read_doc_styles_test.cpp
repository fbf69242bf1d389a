#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/entities/line.hpp"
#include "quorvane/doc/entities/table.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/layouts.hpp"
#include "quorvane/io/dxf_read/object_styles.hpp"
#include "quorvane/io/dxf_read/objects.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;

struct Fixture {
    doc::Drawing d = doc::Drawing::bare();
    ReadContext rx;

    void apply(const Pairs& records) {
        const auto rec = parse(records);
        objects::Objects o;
        std::vector<document::LayoutRecord> layouts;
        document::read_objects(rec.all(), o, layouts);
        o.apply(d, rx);
    }
};

Pairs table_style(const std::string& handle, const std::string& height) {
    return {{0, "TABLESTYLE"}, {5, handle}, {100, "AcDbTableStyle"}, {40, "0.1"}, {7, "Standard"}, {140, height}};
}

Pairs filed(const std::vector<std::pair<std::string, std::string>>& entries) {
    Pairs p = {{0, "DICTIONARY"}, {5, "D0"}};
    for (const auto& [name, handle] : entries) p = p + Pairs{{3, name}, {350, handle}};
    return p;
}

TEST(ReadDocStyles, TableStylesReplaceByNameIgnoringCase) {
    struct Case {
        const char* what;
        Pairs records;
        std::vector<std::pair<std::string, double>> styles;
    };
    const std::vector<Case> cases = {
        {"a style no dictionary names is not read", table_style("T1", "0.5"), {{"Standard", 0.18}}},
        {"a capitalised Standard replaces the drawing's", filed({{"STANDARD", "T1"}}) + table_style("t1", "0.5"),
         {{"STANDARD", 0.5}}},
        {"a new name is appended; a later one of that name replaces it",
         filed({{"Notes", "T1"}, {"NOTES", "T2"}}) + table_style("T1", "0.5") + table_style("T2", "0.7"),
         {{"Standard", 0.18}, {"NOTES", 0.7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.apply(c.records);
        std::vector<std::pair<std::string, double>> styles;
        for (const auto& s : f.d.table_styles) styles.emplace_back(s.name, s.text_height);
        EXPECT_EQ(styles, c.styles);
    }
}

TEST(ReadDocStyles, TableStyleFixesOfTableEntities) {
    struct Case {
        const char* what;
        std::string style_handle;
        std::string style;
        double height;
    };
    const std::vector<Case> cases = {
        {"a style filed under a name the drawing lacks", "T9", "Missing", 0.18},
        {"a style the file defines", "T1", "Notes", 0.5},
        {"a handle no dictionary names keeps the name, takes Standard's height", "77", "Own", 0.25},
        {"no handle at all", "", "Own", 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.d.table_styles[0].text_height = 0.25;
        doc::Table table;
        table.style = "Own";
        table.text_height = 1.0;
        f.d.model.push(doc::Entity{doc::Handle{0x50}, doc::Common{}, table});
        f.d.model.push(doc::Entity{doc::Handle{0x51}, doc::Common{}, doc::Line{}});
        f.rx.pending_table_styles = {{doc::Handle{0x50}, c.style_handle},
                                     {doc::Handle{0x51}, "T1"},
                                     {doc::Handle{0x99}, "T1"}};
        f.apply(filed({{"Notes", "T1"}, {"Missing", "T9"}}) + table_style("T1", "0.5"));
        const auto* t = doc::kind_if<doc::Table>(f.d.model.get(doc::Handle{0x50})->kind);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->style, c.style);
        EXPECT_EQ(t->text_height, c.height);
        EXPECT_TRUE(std::holds_alternative<doc::Line>(f.d.model.get(doc::Handle{0x51})->kind));
    }
}

TEST(ReadDocStyles, MultileaderStyleFields) {
    struct Case {
        const char* what;
        Pairs groups;
        doc::MLeaderStyle style;
    };
    const auto style = [](double arrow, double height, double gap, double dogleg, std::string text, bool anno) {
        doc::MLeaderStyle s;
        s.name = "Notes";
        s.arrow_size = arrow;
        s.text_height = height;
        s.landing_gap = gap;
        s.dogleg = dogleg;
        s.text_style = std::move(text);
        s.annotative = anno;
        return s;
    };
    const std::vector<Case> cases = {
        {"nothing given", {{5, "M1"}}, style(0.18, 0.18, 0.09, 0.36, "Standard", false)},
        {"every field", {{44, "0.5"}, {45, "0.3"}, {42, "0.2"}, {43, "1"}, {342, " s1 "}, {296, "1"}},
         style(0.5, 0.3, 0.2, 1.0, "Romans", true)},
        {"zero height and arrow", {{45, "0"}, {44, "0"}}, style(0.0, 0.18, 0.09, 0.36, "Standard", false)},
        {"negative sizes fall back", {{44, "-1"}, {42, "-1"}, {43, "-1"}},
         style(0.18, 0.18, 0.09, 0.36, "Standard", false)},
        {"an unreadable gap reads as zero", {{42, "abc"}}, style(0.18, 0.18, 0.0, 0.36, "Standard", false)},
        {"a text style the file lacks", {{342, "77"}}, style(0.18, 0.18, 0.09, 0.36, "Standard", false)},
        {"only the first group counts", {{45, "0.4"}, {45, "0.9"}, {296, "0"}},
         style(0.18, 0.4, 0.09, 0.36, "Standard", false)},
    };
    const HandleNames text_styles = {{"S1", "Romans"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rec = parse(c.groups);
        EXPECT_EQ(objects::mleader_style("Notes", rec.all(), text_styles), c.style);
    }
}

TEST(ReadDocStyles, MultileaderStylesByDictionaryName) {
    Fixture f;
    f.apply(filed({{"Notes", "M1"}, {"NOTES", "M2"}, {"standard", "M3"}}) +
            Pairs{{0, "MLEADERSTYLE"}, {5, "M1"}, {45, "0.3"}, {0, "MLEADERSTYLE"}, {5, "M2"}, {45, "0.4"},
                  {0, "MLEADERSTYLE"}, {5, "M3"}, {45, "0.5"}, {0, "MLEADERSTYLE"}, {5, "M4"}, {45, "0.6"}});
    std::vector<std::pair<std::string, double>> styles;
    for (const auto& s : f.d.mleader_styles) styles.emplace_back(s.name, s.text_height);
    // The bare drawing's "Standard" is replaced in place; M4 has no name.
    EXPECT_EQ(styles, (std::vector<std::pair<std::string, double>>{{"standard", 0.5}, {"NOTES", 0.4}}));
}

}  // namespace
