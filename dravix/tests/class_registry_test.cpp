#include <gtest/gtest.h>

#include "dravix/classes/dxf_class.hpp"

namespace dravix {
namespace {

// The six classes a new document adds before the defaults.
DxfClassCollection new_document_classes() {
    DxfClassCollection c;
    for (auto [dxf, cls] : {std::pair{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
                            {"DICTIONARYVAR", "AcDbDictionaryVar"}, {"LAYOUT", "AcDbLayout"},
                            {"ACDBPLACEHOLDER", "AcDbPlaceHolder"}, {"PLOTSETTINGS", "AcDbPlotSettings"},
                            {"SCALE", "AcDbScale"}})
        c.add_or_update(DxfClass::make(dxf, cls));
    c.update_defaults();
    return c;
}

TEST(ClassRegistry, DefaultTable) {
    auto rows = default_classes();
    ASSERT_EQ(rows.size(), 260u);
    struct Case {
        std::size_t at;
        const char* dxf;
        std::uint16_t flags;
        const char* app;
        bool entity;
    } cases[] = {
        {0, "MESH", 4095, "Subdivision Mesh Classes", true},
        {1, "ACAD_TABLE", 1025, "ObjectDBX Classes", true},
        {3, "IMAGE", 127, "ISM", true},
        {11, "LIGHT", 1153, "SCENEOE", true},
        {259, "MLINESTYLE", 0, "ObjectDBX Classes", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows[c.at].dxf_name, c.dxf);
        EXPECT_EQ(rows[c.at].proxy_flags, c.flags) << c.dxf;
        EXPECT_EQ(rows[c.at].application_name, c.app) << c.dxf;
        EXPECT_EQ(rows[c.at].is_an_entity, c.entity) << c.dxf;
        EXPECT_EQ(rows[c.at].item_class_id, c.entity ? 0x1F2 : 0x1F3) << c.dxf;
    }
    for (const auto& r : rows) {
        if (r.dxf_name == "ACDBASSOCNETWORK") EXPECT_EQ(r.maintenance_number, 45);
        if (r.dxf_name == "ACDBASSOCGEOMDEPENDENCY") EXPECT_EQ(r.maintenance_number, 29);
        if (r.dxf_name == "ACDBASSOCACTION") EXPECT_EQ(r.release_number, 0);
        if (r.dxf_name == "CSACDOCUMENTOPTIONS") EXPECT_EQ(r.application_name, "\"DERU003_CSAPP\"");
    }
}

TEST(ClassRegistry, NewDocumentNumbering) {
    auto c = new_document_classes();
    const auto& list = c.classes();
    ASSERT_EQ(list.size(), 260u);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].class_number, 500 + static_cast<int>(i));
    EXPECT_EQ(list[5].dxf_name, "SCALE");
    EXPECT_EQ(list[5].proxy_flags, 0);  // the default row's 1153 is skipped
    EXPECT_EQ(list[6].dxf_name, "MESH");
    EXPECT_EQ(list.back().class_number, 759);
    EXPECT_EQ(c.get_by_name("Layout")->dxf_name, "LAYOUT");
}

TEST(ClassRegistry, AddOrUpdate) {
    auto c = new_document_classes();
    auto layout = DxfClass::make("Layout", "Other");
    layout.instance_count = 9;
    layout.proxy_flags = 7;
    c.add_or_update(layout);
    EXPECT_EQ(c.classes().size(), 260u);
    EXPECT_EQ(c.get_by_name("LAYOUT")->instance_count, 9);
    EXPECT_EQ(c.get_by_name("LAYOUT")->proxy_flags, 0);
    EXPECT_EQ(c.get_by_name("LAYOUT")->class_name, "AcDbLayout");

    auto fixed = DxfClass::make("FIXED", "F");
    fixed.class_number = 700;
    c.add_or_update(fixed);
    EXPECT_EQ(c.get_by_name("fixed")->class_number, 700);

    // 500 + count (761) is free here; after a class numbered 761 it is taken.
    auto taken = DxfClass::make("TAKEN", "T");
    taken.class_number = 762;
    c.add_or_update(taken);
    c.add_or_update(DxfClass::make("NEXT", "N"));
    EXPECT_EQ(c.get_by_name("NEXT")->class_number, 763);

    DxfClassCollection p;
    p.push_preserving(DxfClass::make("A", "1"));
    p.push_preserving(DxfClass::make("a", "2"));
    EXPECT_EQ(p.classes().size(), 2u);
    EXPECT_EQ(p.get_by_name("A")->class_name, "2");
}

TEST(ClassRegistry, LegacyCut) {
    auto c = new_document_classes();
    c.retain_legacy_dwg_classes();
    const auto& list = c.classes();
    ASSERT_EQ(list.size(), 38u);
    const char* expected_start[] = {"ACDBDICTIONARYWDFLT", "DICTIONARYVAR", "LAYOUT", "ACDBPLACEHOLDER",
                                    "PLOTSETTINGS",        "SCALE",         "MESH",   "ACAD_TABLE"};
    for (std::size_t i = 0; i < std::size(expected_start); ++i) EXPECT_EQ(list[i].dxf_name, expected_start[i]);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].class_number, 500 + static_cast<int>(i));
    EXPECT_FALSE(c.contains("HELIX"));
    EXPECT_TRUE(c.contains("mlinestyle"));
}

}  // namespace
}  // namespace dravix
