// Faces of font files: signatures and collections, names (normalised, undecodable records
// passed over), character coverage and the Arabic joining features.
#include <gtest/gtest.h>


#include "quorvane/fonts/tests/ttf_fixtures.hpp"
#include "quorvane/fonts/ttf_face.hpp"
#include "quorvane/fonts/ttf_text.hpp"

namespace quorvane::fonts::ttf {
namespace {

using testing::fixture;
using testing::fixture_face;

SharedBytes bytes_of(std::initializer_list<unsigned> values, std::size_t pad_to = 0) {
    auto b = std::make_shared<Bytes>();
    for (unsigned v : values) b->push_back(static_cast<std::byte>(v));
    if (b->size() < pad_to) b->resize(pad_to);
    return b;
}

TEST(TtfFace, SignatureDecidesTheFaces) {
    struct Case {
        const char* what;
        SharedBytes data;
        std::size_t faces;
    };
    const std::vector<Case> cases = {
        {"too short", bytes_of({0, 1, 0, 0}), 0},
        {"TrueType", bytes_of({0, 1, 0, 0}, 12), 1},
        {"OTTO", bytes_of({'O', 'T', 'T', 'O'}, 12), 1},
        {"true", bytes_of({'t', 'r', 'u', 'e'}, 12), 1},
        {"unknown", bytes_of({'w', 'O', 'F', 'F'}, 12), 0},
        // A collection promising 1000 offsets in 12 bytes.
        {"lying collection", bytes_of({'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0x03, 0xE8}), 0},
        {"null", nullptr, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(faces(c.data).size(), c.faces) << c.what;
}

TEST(TtfFace, CollectionsKeepTheirIndicesAndStopAt32) {
    auto pair = faces(fixture("pair.ttc"));
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[1].index, 1u);
    EXPECT_EQ(pair[0].names().front(), "fixturequad");
    EXPECT_EQ(pair[1].names().front(), "myfamily");

    auto forty = faces(fixture("forty.ttc"));
    ASSERT_EQ(forty.size(), 32u);
    EXPECT_EQ(forty.back().index, 31u);
}

TEST(TtfFace, CollectionMembersThatDoNotOpenAreLeftOut) {
    // Point the first member of a two-face collection past the end of the file.
    Bytes ttc(*fixture("pair.ttc"));
    ASSERT_GT(ttc.size(), 20u);
    for (int i = 12; i < 16; ++i) ttc[i] = std::byte{0x7F};
    auto got = faces(std::make_shared<const Bytes>(std::move(ttc)));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].index, 1u);
    EXPECT_EQ(got[0].names().front(), "myfamily");
}

TEST(TtfFace, NamesWalkFamilyTypographicAndFullNames) {
    // The first family record (Unicode platform) holds a lone surrogate; it is passed
    // over and the Mac Roman and Windows records of the same name still count.
    const auto names = fixture_face("quad_cap.ttf").names();
    const std::vector<std::string> want = {"fixturequad", "fixturequad", "fixturefamily", "fixturecafé",
                                           "fixturequadregular"};
    EXPECT_EQ(names, want);
}

TEST(TtfFace, NamesOfAFaceWithoutNameTableOrBytesAreEmpty) {
    EXPECT_TRUE(fixture_face("noname.ttf").names().empty());
    EXPECT_TRUE(Face{}.names().empty());
    EXPECT_TRUE((Face{bytes_of({0, 1, 0, 0}, 64), 0}.names().empty()));
}

TEST(TtfFace, GlyphQueries) {
    const Face quad = fixture_face("quad_cap.ttf");
    EXPECT_TRUE(quad.has_glyph(U'H'));
    EXPECT_TRUE(quad.has_glyph(0xA0));
    EXPECT_FALSE(quad.has_glyph(U'Q'));
    EXPECT_FALSE(Face{}.has_glyph(U'H'));

    const std::u32string chars = U"HQO";
    const auto ids = quad.glyph_ids(chars);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_TRUE(ids[0].has_value());
    EXPECT_FALSE(ids[1].has_value());
    EXPECT_TRUE(ids[2].has_value());
    EXPECT_NE(*ids[0], *ids[2]);

    const auto none = Face{bytes_of({'x'}, 20), 0}.glyph_ids(chars);
    EXPECT_EQ(none, (std::vector<std::optional<std::uint32_t>>(3)));
}

TEST(TtfFace, JoiningFeatures) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"arabic_gsub.ttf", true},
        {"arabic_forms.ttf", false},  // no GSUB at all
        {"gsub_liga.ttf", false},     // a GSUB without joining features
        {"gsub_truncated.ttf", false},
        {"quad_cap.ttf", false},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(fixture_face(name).has_joining_features(), want) << name;
}

TEST(TtfFace, NormDropsSeparatorsAndLowerCases) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Noto Sans-CJK_sc", "notosanscjksc"},
        {"ARIAL", "arial"},
        {"A\tB", "a\tb"},                     // other white space stays
        {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},  // U+0130 lower-cases to two characters
        {"\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x83"},  // no final-sigma rule
        {"bad\xFF", "bad\xEF\xBF\xBD"},
        {"", ""},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(norm(in), want) << in;
}

TEST(TtfFace, NameRecordDecoding) {
    struct Case {
        std::uint16_t platform, encoding;
        std::vector<std::uint8_t> bytes;
        std::optional<std::u32string> want;
    };
    const std::vector<Case> cases = {
        {3, 1, {0, 'A', 0xD8, 0x3D, 0xDE, 0x00}, U"A\U0001F600"},
        {0, 3, {0, 'A'}, U"A"},
        {3, 10, {0, 'A'}, U"A"},
        {3, 1, {0, 'A', 0}, std::nullopt},          // odd length
        {3, 1, {0xDC, 0x00}, std::nullopt},         // lone low surrogate
        {3, 1, {0xD8, 0x00, 0, 'A'}, std::nullopt}, // high surrogate without its pair
        {1, 0, {'C', 'a', 'f', 0x8E}, U"Caf\u00E9"},
        {1, 1, {'A'}, std::nullopt},                // Mac Japanese: not read
        {3, 2, {0, 'A'}, std::nullopt},             // Shift JIS: not read
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_name_record(c.platform, c.encoding, c.bytes), c.want) << c.platform << "/" << c.encoding;
}

TEST(TtfFace, FacesAreEqualByBytesAndIndex) {
    auto data = fixture("quad_cap.ttf");
    auto copy = std::make_shared<const Bytes>(*data);
    EXPECT_EQ((Face{data, 0}), (Face{data, 0}));
    EXPECT_NE((Face{data, 0}), (Face{data, 1}));
    EXPECT_NE((Face{data, 0}), (Face{copy, 0}));
}

}  // namespace
}  // namespace quorvane::fonts::ttf
