#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/io/dxf_write/layout_objects.hpp"
#include "quorvane/io/dxf_read/layouts_page.hpp"
#include "quorvane/io/dxf_shared/plot_settings.hpp"
#include "quorvane/io/tests/write_objects_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace objects_test;
using namespace dxf_write::sections;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

Record write_one(const doc::Drawing& d, const LayoutEntry& e, dxf_write::TagWriter& w) {
    layout_obj(w, d, "1A", e);
    const auto all = records(pairs_of(w.tags));
    return all.back();
}

Record write_one(const doc::PageSetup& ps, const doc::Drawing& d = doc::Drawing::bare()) {
    dxf_write::TagWriter w;
    LayoutEntry e;
    e.handle = "2B";
    e.name = "L";
    e.block_record = "1F";
    e.page_setup = &ps;
    e.tab_order = 1;
    return write_one(d, e, w);
}

TEST(WriteLayoutObject, DefaultPageSetupGroupsInOrder) {
    const doc::PageSetup ps;
    const Record r = write_one(ps);
    EXPECT_EQ(r.type, "LAYOUT");
    const Pairs want = {
        {5, "2B"},       {330, "1A"},      {100, "AcDbPlotSettings"},
        {1, ""},         {2, "none_device"}, {4, "ANSI_A_(8.50_x_11.00_Inches)"},
        {6, ""},         {40, "6.35"},     {41, "6.35"},
        {42, "6.35"},    {43, "6.35"},     {44, "215.9"},
        {45, "279.4"},   {46, "0.0"},      {47, "0.0"},
        {48, "0.0"},     {49, "0.0"},      {140, "0.0"},
        {141, "0.0"},    {142, "1.0"},     {143, "1.0"},
        {70, "688"},     {72, "0"},        {73, "1"},
        {74, "5"},       {7, ""},          {75, "16"},
        {147, "1.0"},    {148, "0.0"},     {149, "0.0"},
        {100, "AcDbLayout"}, {1, "L"},     {70, "1"},
        {71, "1"},       {10, "0.0"},      {20, "0.0"},
        {11, "12.0"},    {21, "9.0"},      {12, "0.0"},
        {22, "0.0"},     {32, "0.0"},      {14, "0.0"},
        {24, "0.0"},     {34, "0.0"},      {15, "0.0"},
        {25, "0.0"},     {35, "0.0"},      {146, "0.0"},
        {13, "0.0"},     {23, "0.0"},      {33, "0.0"},
        {16, "1.0"},     {26, "0.0"},      {36, "0.0"},
        {17, "0.0"},     {27, "1.0"},      {37, "0.0"},
        {76, "0"},       {330, "1F"},
    };
    EXPECT_EQ(r.body, want);  // imperial, paper units unset: no extended data
}

TEST(WriteLayoutObject, DeviceText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"none", "none_device"}, {"NoNe", "none_device"}, {"   ", "none_device"}, {"", "none_device"},
        {"  DWG To PDF.pc3 ", "DWG To PDF.pc3"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(dxf_shared::plot_settings::device_text(in), out) << in;
}

TEST(WriteLayoutObject, PaperSizeAndRotation) {
    struct Case {
        const char* what;
        std::string paper;
        double w, h;
        bool landscape;
        std::optional<StoredPaper> stored;
        std::string g44, g45, g73;
    };
    const std::string iso = "ISO A4 (297.00 x 210.00 MM)";
    const std::vector<Case> cases = {
        {"landscape-named media", iso, 210, 297, true, {}, "297.0", "210.0", "0"},
        {"landscape-named media, portrait", iso, 210, 297, false, {}, "297.0", "210.0", "1"},
        {"times sign", "A4 (297 \xC3\x97 210)", 210, 297, true, {}, "297.0", "210.0", "0"},
        {"portrait-named media", "ANSI A (8.50 x 11.00 Inches)", 215.9, 279.4, true, {}, "215.9", "279.4", "1"},
        {"no sizes in the name", "Letter", 215.9, 279.4, false, {}, "215.9", "279.4", "0"},
        {"stored paper, unchanged", "Letter", 210, 297, true, StoredPaper{297, 210, 0}, "297.0", "210.0", "0"},
        {"stored paper, rotated 3", "Letter", 210, 297, true, StoredPaper{210, 297, 3}, "210.0", "297.0", "3"},
        {"stored paper, orientation changed", "Letter", 210, 297, false, StoredPaper{297, 210, 0}, "210.0", "297.0",
         "0"},
        {"stored paper, size changed", "Letter", 216, 297, true, StoredPaper{297, 210, 0}, "216.0", "297.0", "1"},
    };
    for (const Case& c : cases) {
        doc::PageSetup ps;
        ps.paper = c.paper;
        ps.width_mm = c.w;
        ps.height_mm = c.h;
        ps.landscape = c.landscape;
        dxf_write::TagWriter w;
        LayoutEntry e;
        e.page_setup = &ps;
        e.stored_paper = c.stored;
        const Record r = write_one(doc::Drawing::bare(), e, w);
        EXPECT_EQ(r.first(44), c.g44) << c.what;
        EXPECT_EQ(r.first(45), c.g45) << c.what;
        EXPECT_EQ(r.first(73), c.g73) << c.what;
    }
}

TEST(WriteLayoutObject, MediaNameReading) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ISO_A4_(297.00_x_210.00_MM)", true}, {"(a (297 X 210)", true}, {"(210 x 297)", false},
        {"(297 x )", false},                    {"(1.2.3 x 1)", false},  {"297 x 210", false},
        {"(297 by 210)", false}};
    for (const auto& [paper, want] : cases) EXPECT_EQ(dxf_shared::plot_settings::media_is_landscape(paper), want) << paper;
}

TEST(WriteLayoutObject, ScaleFlagsAndPlotType) {
    struct Case {
        double scale;
        bool fit, center, styles, lineweights;
        std::string area;
        std::string g142, g70, g74, g75;
    };
    const std::vector<Case> cases = {
        {0.0, false, false, false, false, "layout", "1.0", "560", "5", "16"},
        {-2.0, false, false, false, true, "display", "1.0", "688", "0", "16"},
        {NaN, false, false, false, false, "extents", "1.0", "560", "1", "16"},
        {0.5, false, true, true, false, "limits", "0.5", "550", "2", "16"},
        {0.5, true, false, false, false, "window", "0.5", "560", "4", "0"},
        {2.0, false, false, false, false, "Window", "2.0", "544", "5", "16"},
    };
    for (const Case& c : cases) {
        doc::PageSetup ps;
        ps.scale = c.scale;
        ps.scale_to_fit = c.fit;
        ps.center = c.center;
        ps.show_plot_styles = c.styles;
        ps.lineweights = c.lineweights;
        ps.plot_area = c.area;
        const Record r = write_one(ps);
        EXPECT_EQ(r.first(142), c.g142) << c.area;
        EXPECT_EQ(r.first(147), c.g142) << c.area;
        EXPECT_EQ(r.first(70), c.g70) << c.area;
        EXPECT_EQ(r.first(74), c.g74) << c.area;
        EXPECT_EQ(r.first(75), c.g75) << c.area;
    }
}

TEST(WriteLayoutObject, PaperUnitsAndPaperView) {
    struct Case {
        std::optional<bool> paper_mm;
        bool metric;
        std::optional<PaperView> view;
        std::string g72;
        Pairs xdata;  // from (1001, "QUORVANE") on, empty when none
    };
    const Pairs units2 = {{1001, "QUORVANE"}, {1000, "PSUNITS"}, {1002, "{"}, {1070, "2"}, {1002, "}"}};
    const std::vector<Case> cases = {
        {false, false, {}, "0", {{1001, "QUORVANE"}, {1000, "PSUNITS"}, {1002, "{"}, {1070, "0"}, {1002, "}"}}},
        {true, false, {}, "1", {{1001, "QUORVANE"}, {1000, "PSUNITS"}, {1002, "{"}, {1070, "1"}, {1002, "}"}}},
        {std::nullopt, true, {}, "1", units2},
        {std::nullopt, false, {}, "0", {}},
        {std::nullopt, false, PaperView{{NaN, 1}, 5}, "0", {}},
        {std::nullopt,
         false,
         PaperView{{4, 5}, 9},
         "0",
         {{1001, "QUORVANE"}, {1000, "PSVIEW"}, {1002, "{"}, {1010, "4.0"}, {1020, "5.0"}, {1030, "0.0"},
          {1040, "9.0"}, {1002, "}"}}},
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        if (c.metric) d.header.set("$MEASUREMENT", doc::HVal::integer(1));
        doc::PageSetup ps;
        ps.paper_mm = c.paper_mm;
        dxf_write::TagWriter w;
        LayoutEntry e;
        e.page_setup = &ps;
        e.paper_view = c.view;
        const Record r = write_one(d, e, w);
        EXPECT_EQ(r.first(72), c.g72);
        Pairs xdata;
        bool on = false;
        for (const auto& p : r.body) {
            on = on || p.first == 1001;
            if (on) xdata.push_back(p);
        }
        EXPECT_EQ(xdata, c.xdata);
    }
}

TEST(WriteLayoutObject, LimitsUcsAndNamedUcsHandle) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Ucs front{"Front", {1, 2, 3}, {0, 1, 0}, {0, 0, 1}};
    d.ucs.push_back(front);
    const doc::PageSetup ps;

    struct Case {
        const char* what;
        std::optional<geom::Bounds2> limits;
        std::optional<doc::Ucs> ucs;
        bool in_map;
        Pairs want;  // groups 10, 11, 13, 16, 17 (x only) and 345
    };
    const geom::Bounds2 lim{{1, 2}, {30, 20}};
    const geom::Bounds2 bad{{1, NaN}, {30, 20}};
    doc::Ucs front_lower = front;
    front_lower.name = "front";
    doc::Ucs flat = front;
    flat.y_axis = {0, 2, 0};  // parallel to its X axis
    const std::vector<Case> cases = {
        {"none", {}, {}, true, {{10, "0.0"}, {11, "12.0"}, {13, "0.0"}, {16, "1.0"}, {17, "0.0"}}},
        {"limits", lim, {}, true, {{10, "1.0"}, {11, "30.0"}, {13, "0.0"}, {16, "1.0"}, {17, "0.0"}}},
        {"limits not finite", bad, {}, true, {{10, "0.0"}, {11, "12.0"}, {13, "0.0"}, {16, "1.0"}, {17, "0.0"}}},
        {"named ucs", {}, front_lower, true,
         {{10, "0.0"}, {11, "12.0"}, {13, "1.0"}, {16, "0.0"}, {17, "0.0"}, {345, "9C"}}},
        {"ucs without a record", {}, front, false, {{10, "0.0"}, {11, "12.0"}, {13, "1.0"}, {16, "0.0"}, {17, "0.0"}}},
        {"unusable axes", {}, flat, true, {{10, "0.0"}, {11, "12.0"}, {13, "0.0"}, {16, "1.0"}, {17, "0.0"}}},
    };
    for (const Case& c : cases) {
        dxf_write::TagWriter w;
        if (c.in_map) w.ucs["FRONT"] = "9C";
        LayoutEntry e;
        e.page_setup = &ps;
        e.limits = c.limits;
        e.ucs = c.ucs;
        e.block_record = "1F";
        const Record r = write_one(d, e, w);
        Pairs got;
        bool layout_part = false;
        for (const auto& p : r.body) {
            layout_part = layout_part || p == std::pair<int, std::string>{100, "AcDbLayout"};
            if (layout_part && (p.first == 10 || p.first == 11 || p.first == 13 || p.first == 16 || p.first == 17 ||
                                p.first == 345))
                got.push_back(p);
        }
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(r.body.back().first, c.want.back().first == 345 ? 345 : 330) << c.what;
    }
}

TEST(WriteLayoutObject, TextsWrittenAsStored) {
    doc::PageSetup ps;
    ps.paper = " My_paper ";
    ps.plot_style_table = " mono.ctb ";
    ps.image_origin = geom::Vec2{3, 4};
    const Record r = write_one(ps);
    EXPECT_EQ(r.first(4), "_My_paper_");
    EXPECT_EQ(r.first(7), " mono.ctb ");
    EXPECT_EQ(r.first(148), "3.0");
    EXPECT_EQ(r.first(149), "4.0");
}

// Writes one LAYOUT and reads its page setup back as the reader does.
doc::PageSetup round_trip(const doc::PageSetup& ps, const doc::Drawing& d) {
    dxf_write::TagWriter w;
    LayoutEntry e;
    e.page_setup = &ps;
    layout_obj(w, d, "1A", e);
    const std::span<const ostrel::dxf::Tag> all = w.tags;
    std::size_t split = 0;
    while (split < all.size() && !(all[split].code == 100 && all[split].str() == "AcDbLayout")) ++split;
    return dxf_read::document::layout_page_setup(all.subspan(0, split), all);
}

TEST(WriteLayoutObject, PageSetupsReadBackAsWritten) {
    struct Case {
        const char* what;
        void (*set)(doc::PageSetup&);
        bool metric;
    };
    const std::vector<Case> cases = {
        {"default", [](doc::PageSetup&) {}, false},
        {"metric drawing, units unset", [](doc::PageSetup&) {}, true},
        {"everything set",
         [](doc::PageSetup& p) {
             p.device = "DWG To PDF.pc3";
             p.paper = "ISO A3 (420.00 x 297.00 MM)";
             p.width_mm = 297;
             p.height_mm = 420;
             p.margins_mm = {1, 2, 3, 4};
             p.landscape = false;
             p.plot_area = "window";
             p.plot_window = {1, 2, 30, 40};
             p.scale = 0.25;
             p.plot_style_table = "mono.ctb";
             p.center = true;
             p.lineweights = false;
             p.show_plot_styles = true;
             p.paper_mm = true;
             p.image_origin = geom::Vec2{5, 6};
         },
         false},
        {"fit, inches, portrait media in landscape",
         [](doc::PageSetup& p) {
             p.scale_to_fit = true;
             p.scale = 2.0;
             p.paper_mm = false;
             p.plot_area = "display";
         },
         false},
        {"limits, extents",
         [](doc::PageSetup& p) {
             p.plot_area = "limits";
             p.landscape = false;
         },
         true},
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        if (c.metric) d.header.set("MEASUREMENT", doc::HVal::integer(1));
        doc::PageSetup ps;
        c.set(ps);
        doc::PageSetup back = round_trip(ps, d);
        // The paper groups as written come back with it, apart from the settings.
        EXPECT_TRUE(back.stored_paper) << c.what;
        back.stored_paper.reset();
        EXPECT_EQ(back, ps) << c.what;
    }
}

TEST(WriteLayoutObject, ReadingEdgeCases) {
    struct Case {
        const char* what;
        Pairs plot;
        void (*want)(doc::PageSetup&);
    };
    const std::vector<Case> cases = {
        {"none_device in capitals", {{2, " NONE_DEVICE "}}, [](doc::PageSetup& p) { p.device = "None"; }},
        {"landscape sheet", {{44, "297.0"}, {45, "210.0"}, {73, "0"}},
         [](doc::PageSetup& p) {
             p.width_mm = 210, p.height_mm = 297, p.landscape = true;
             p.stored_paper = doc::StoredPaper{297, 210, 0};
         }},
        {"rotated landscape sheet", {{44, "297.0"}, {45, "210.0"}, {73, "1"}},
         [](doc::PageSetup& p) {
             p.width_mm = 210, p.height_mm = 297, p.landscape = false;
             p.stored_paper = doc::StoredPaper{297, 210, 1};
         }},
        {"rotation beyond three quarter turns stored as none", {{44, "210.0"}, {45, "297.0"}, {73, "7"}},
         [](doc::PageSetup& p) {
             p.width_mm = 210, p.height_mm = 297, p.landscape = false;
             p.stored_paper = doc::StoredPaper{210, 297, 0};
         }},
        {"size out of range keeps defaults, rotation still counts", {{44, "200000.0"}, {45, "210.0"}, {73, "0"}},
         [](doc::PageSetup& p) { p.landscape = false; }},
        {"refused quotient, custom scale decides", {{142, "1.0"}, {143, "0.0"}, {147, "4.0"}},
         [](doc::PageSetup& p) { p.scale = 4.0; }},
        {"inch units without own data", {{72, "0"}}, [](doc::PageSetup&) {}},
        {"zero image origin", {{148, "0.0"}, {149, "0.0"}}, [](doc::PageSetup&) {}},
        {"huge image origin", {{148, "1e13"}, {149, "1.0"}}, [](doc::PageSetup&) {}},
        {"fit needs 75 = 0", {{70, "16"}}, [](doc::PageSetup& p) { p.lineweights = false; }},
        {"underscores become blanks", {{4, "My_own_paper"}}, [](doc::PageSetup& p) { p.paper = "My own paper"; }},
        {"negative margin kept default", {{40, "-1.0"}, {41, "2.0"}},
         [](doc::PageSetup& p) { p.margins_mm[1] = 2.0; }},
        {"plot type 3 and unknown", {{74, "9"}}, [](doc::PageSetup&) {}},
    };
    for (const Case& c : cases) {
        const ostrel::dxf::TagList tags = ext_test::make_tags(c.plot);
        doc::PageSetup want;
        c.want(want);
        EXPECT_EQ(dxf_read::document::layout_page_setup(tags, tags), want) << c.what;
    }
}

}  // namespace
}  // namespace quorvane::io
