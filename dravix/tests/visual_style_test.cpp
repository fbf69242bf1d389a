#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dravix/objects/opaque_kinds.hpp"
#include "dravix/objects/visual_style.hpp"

namespace dravix {
namespace {

VisualStyleProperty dbl(double v, std::int16_t op = 1) { return {v, op}; }

// A stored legacy list of 24 entries: opacity -0.6, specular 12.5, edge width (legacy 10) 3.7.
std::vector<VisualStyleProperty> legacy_list() {
    std::vector<VisualStyleProperty> l(VISUAL_STYLE_LEGACY_COUNT, VisualStyleProperty{std::int16_t{0}, 1});
    l[0] = dbl(-0.6);
    l[1] = dbl(12.5, 3);
    l[10] = dbl(3.7);
    l[11] = dbl(1e12);
    l[17] = {std::int32_t{4}, 1};  // edge hide precision, a boolean in the core form
    l[2] = {std::string("kept as is"), 1};
    return l;
}

TEST(VisualStyleProperties, LegacyListFeedsCoreWithKindConversions) {
    VisualStyle s;
    s.face_modifiers = 0;
    s.edge_model = 2;
    s.properties = legacy_list();
    const auto core = s.core_properties();
    ASSERT_EQ(core.size(), VISUAL_STYLE_CORE_COUNT);
    EXPECT_EQ(core[4], dbl(0.6));
    EXPECT_EQ(core[5], dbl(12.5, 3));
    EXPECT_EQ(core[17].value, decltype(core[17].value){std::int32_t{3}});
    EXPECT_EQ(core[18].value, decltype(core[18].value){std::int32_t{2147483647}});
    EXPECT_EQ(core[24].value, decltype(core[24].value){true});
    EXPECT_EQ(core[6].value, decltype(core[6].value){std::string("kept as is")});
    EXPECT_EQ(core[7].value, decltype(core[7].value){std::int32_t{2}});
    // The stored list comes back unchanged whatever the face modifiers say.
    EXPECT_EQ(s.legacy_properties(), s.properties);
    s.face_modifiers = 3;
    EXPECT_EQ(s.legacy_properties(), s.properties);

    // Not a number feeding a 32-bit integer gives 0.
    s.properties[12] = dbl(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.core_properties()[19].value, decltype(core[19].value){std::int32_t{0}});
}

TEST(VisualStyleProperties, FullListGivesLegacySignsFromFaceModifiers) {
    VisualStyle s;
    s.face_lighting_model = 9;
    VisualStyle defaults;
    s.properties = defaults.core_properties();
    const auto ext = defaults.extended_properties();
    s.properties.insert(s.properties.end(), ext.begin(), ext.end());
    ASSERT_EQ(s.properties.size(), VISUAL_STYLE_FULL_COUNT);
    s.properties[0] = {std::int32_t{77}, 1};  // the record field wins over the stored entry
    s.properties[13] = dbl(2.5);
    s.properties[30] = {false, 4};

    const auto core = s.core_properties();
    EXPECT_EQ(core[0].value, decltype(core[0].value){std::int32_t{9}});
    EXPECT_EQ(core[13], dbl(2.5));
    EXPECT_EQ(s.extended_properties()[2], (VisualStyleProperty{false, 4}));

    s.face_modifiers = 1;
    auto legacy = s.legacy_properties();
    ASSERT_EQ(legacy.size(), VISUAL_STYLE_LEGACY_COUNT);
    EXPECT_EQ(legacy[0], dbl(0.6));
    EXPECT_EQ(legacy[1], dbl(-30.0));
    EXPECT_EQ(legacy[6], dbl(2.5));
    EXPECT_EQ(legacy[18].value, decltype(legacy[18].value){std::int16_t{0}});
    EXPECT_EQ(legacy[23], dbl(0.0));
    s.face_modifiers = 2;
    legacy = s.legacy_properties();
    EXPECT_EQ(legacy[0], dbl(-0.6));
    EXPECT_EQ(legacy[1], dbl(30.0));
}

TEST(VisualStyleProperties, ShortListsReplaceLeadingEntriesAndDefaultsFillTheRest) {
    VisualStyle s;
    s.face_color_mode = 4;
    s.properties.assign(5, dbl(8.0, 2));
    const auto core = s.core_properties();
    EXPECT_EQ(core[2].value, decltype(core[2].value){std::int32_t{4}});
    EXPECT_EQ(core[4], dbl(8.0, 2));
    EXPECT_EQ(core[5], dbl(30.0));
    const auto ext = s.extended_properties();
    ASSERT_EQ(ext.size(), 30u);
    EXPECT_EQ(ext[1].value, decltype(ext[1].value){true});
    EXPECT_EQ(ext[23], (VisualStyleProperty{Color::by_layer(), 0}));
    EXPECT_EQ(ext[26].value, decltype(ext[26].value){std::string("strokes_ogs.tif")});
}

TEST(MaterialAdvancedData, AnyValueOffItsDefaultCounts) {
    EXPECT_FALSE(Material{}.has_advanced_data());
    const struct {
        const char* what;
        void (*change)(Material&);
    } cases[] = {
        {"colour bleed", [](Material& m) { m.color_bleed_scale = 0.5; }},
        {"not a number", [](Material& m) { m.reflectance_scale = std::nan(""); }},
        {"luminance", [](Material& m) { m.luminance = 0.1; }},
        {"normal map method", [](Material& m) { m.normal_map_method = 1; }},
        {"read mark", [](Material& m) { m.advanced_read = 1; }},
        {"anonymous", [](Material& m) { m.anonymous = true; }},
        {"normal map file", [](Material& m) { m.maps[6].file_name = "n.png"; }},
        {"normal map setting byte", [](Material& m) { m.maps[6].settings[3] = 1; }},
        {"normal map transform", [](Material& m) { m.maps[6].transform[3] = 2.0; }},
    };
    for (const auto& c : cases) {
        Material m;
        c.change(m);
        EXPECT_TRUE(m.has_advanced_data()) << c.what;
    }
    Material diffuse_only;
    diffuse_only.maps[0].file_name = "d.png";
    EXPECT_FALSE(diffuse_only.has_advanced_data());
}

}  // namespace
}  // namespace dravix
