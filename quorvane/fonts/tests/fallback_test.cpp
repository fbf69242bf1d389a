// Font substitution settings and character fallback: the settings' forms, characters
// never substituted, script fonts, the ranked queue of the general scan and its limits.
#include <gtest/gtest.h>

#include "ostrel/fonts/embedded.hpp"
#include "quorvane/fonts/fallback.hpp"
#include "quorvane/fonts/tests/ttf_fixtures.hpp"
#include "quorvane/fonts/ttf_match.hpp"

namespace quorvane::fonts::ttf {
namespace {

namespace fs = std::filesystem;
using testing::place_font;
using testing::ScratchDir;

// Restores the process-wide settings a test changes.
struct PrefsGuard {
    std::string alt = font_alt(), list = fallback_fonts();
    ~PrefsGuard() {
        set_font_alt(alt);
        set_fallback_fonts(list);
    }
};

using Files = std::vector<std::pair<std::string, std::string>>;

struct FallbackDb {
    ScratchDir dir;
    Db db;
    FallbackDb(const std::vector<std::pair<std::string, std::string>>& fonts, bool embedded = false) {
        for (const auto& [fixture_name, file] : fonts) place_font(fixture_name, dir.path() / file);
        const std::vector<fs::path> dirs = {dir.path()};
        static const std::vector<ostrel::fonts::OstrelFont> none;
        db = Db::build(dirs, embedded ? ostrel::fonts::embedded_fonts() : none);
    }
    bool is_file(const std::optional<Face>& face, const std::string& key) const {
        return face && db.file_data.count(key) && face->data == db.file_data.at(key);
    }
};

TEST(FallbackSettings, ListsAreCleanedCutAndJoined) {
    PrefsGuard guard;
    set_fallback_fonts("Arial Unicode MS; Noto Sans CJK SC , .,");
    EXPECT_EQ(fallback_fonts(), "Arial Unicode MS, Noto Sans CJK SC");
    set_fallback_fonts(fallback_fonts());
    EXPECT_EQ(fallback_fonts(), "Arial Unicode MS, Noto Sans CJK SC");

    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "f" + std::to_string(i) + ";";
    EXPECT_EQ(split_list(twenty).size(), kMaxFallbackNames);
    EXPECT_EQ(split_list(twenty).back(), "f15");
    set_fallback_fonts("");
    EXPECT_EQ(fallback_fonts(), "");
}

TEST(FallbackSettings, AlternativeFont) {
    PrefsGuard guard;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  simplex.shx, bigfont.shx ", "simplex.shx, bigfont.shx"},
        {"   ", ""},
        {" . ", ""},
        {"..", ".."},
        {std::string(300, 'a'), std::string(255, 'a')},
        // Characters, not bytes: 300 two-byte letters keep 255 letters.
        {[] { std::string s; for (int i = 0; i < 300; ++i) s += "\xC3\xA9"; return s; }(),
         [] { std::string s; for (int i = 0; i < 255; ++i) s += "\xC3\xA9"; return s; }()},
    };
    for (const auto& [in, want] : cases) {
        set_font_alt(in);
        EXPECT_EQ(font_alt(), want);
    }
}

TEST(FallbackSettings, NeverSubstitutedCharacters) {
    for (char32_t ch : {U' ', U'\t', U'\x01', char32_t{0x7F}, char32_t{0x85}, char32_t{0xA0}, char32_t{0x3000},
                        char32_t{0x2028}, char32_t{0xE000}, char32_t{0xF8FF}, char32_t{0xFFFE}, char32_t{0xFFFF},
                        char32_t{0x1FFFF}, char32_t{0xF0000}, char32_t{0x10FFFD}}) {
        EXPECT_TRUE(never_substituted(ch)) << std::hex << static_cast<unsigned>(ch);
        EXPECT_FALSE(fallback_for(ch).has_value());
    }
    for (char32_t ch : {U'A', char32_t{0x4E00}, char32_t{0x0628}, char32_t{0xF900}})
        EXPECT_FALSE(never_substituted(ch)) << std::hex << static_cast<unsigned>(ch);
}

TEST(Fallback, ScriptFontsByPenaltyThenListOrder) {
    const char32_t beh = 0x0628;
    {
        FallbackDb f({{"arabic_gsub.ttf", "vazirmatn-regular.ttf"},
                      {"arabic_gsub.ttf", "arial.ttf"},
                      {"arabic_gsub.ttf", "vazirmatn-bold.ttf"}});
        EXPECT_TRUE(f.is_file(fallback_in(f.db, beh), "vazirmatn-regular"));
        EXPECT_EQ(f.db.fallback_faces.size(), 1u);
        EXPECT_FALSE(f.db.fallback_queue.has_value());  // the general scan was not needed
    }
    {
        FallbackDb f({{"arabic_gsub.ttf", "arial.ttf"}, {"arabic_gsub.ttf", "vazirmatn-bold.ttf"}});
        EXPECT_TRUE(f.is_file(fallback_in(f.db, beh), "arial"));
    }
    {
        // Script fonts without the character: the general scan finds it elsewhere.
        FallbackDb f({{"quad_cap.ttf", "arial.ttf"}, {"arabic_forms.ttf", "zzz.ttf"}});
        EXPECT_TRUE(f.is_file(fallback_in(f.db, beh), "zzz"));
    }
}

TEST(Fallback, QueueRanksCjkFamiliesBeforeBuiltInFonts) {
    FallbackDb f(Files{{"quad_cap.ttf", "notosanscjksc-regular.ttf"}}, true);
    const char32_t han = 0x4E00;
    auto face = fallback_in(f.db, han);
    ASSERT_TRUE(f.db.fallback_queue.has_value());
    EXPECT_EQ(f.db.fallback_queue->front(), "notosanscjksc-regular");
    // The Noto file was loaded and searched first; it lacks the character, so a built-in
    // CJK font answers.
    ASSERT_GE(f.db.fallback_faces.size(), 2u);
    EXPECT_TRUE(f.is_file(f.db.fallback_faces.front(), "notosanscjksc-regular"));
    ASSERT_TRUE(face.has_value());
    EXPECT_TRUE(face->has_glyph(han));
    bool builtin = false;
    for (const auto& font : ostrel::fonts::embedded_fonts())
        builtin = builtin || f.is_file(face, font.stem());
    EXPECT_TRUE(builtin);
}

TEST(Fallback, MissingCharacterLoadsAtMost24FilesOnce) {
    std::vector<std::pair<std::string, std::string>> fonts;
    for (int i = 0; i < 30; ++i) fonts.push_back({"quad_cap.ttf", "f" + std::to_string(100 + i) + ".ttf"});
    FallbackDb f(fonts);
    const char32_t han = 0x4E00;
    EXPECT_FALSE(fallback_in(f.db, han));
    EXPECT_EQ(f.db.fallback_files, kFallbackFileLimit);
    EXPECT_EQ(f.db.fallback_faces.size(), kFallbackFileLimit);
    EXPECT_EQ(f.db.queue_pos, kFallbackFileLimit);
    ASSERT_EQ(f.db.fallback_by_char.count(han), 1u);
    EXPECT_FALSE(f.db.fallback_by_char.at(han).has_value());

    // Later calls, for it or another missing character, read nothing more.
    EXPECT_FALSE(fallback_in(f.db, han));
    EXPECT_FALSE(fallback_in(f.db, char32_t{0x4E01}));
    EXPECT_EQ(f.db.fallback_files, kFallbackFileLimit);
    // Characters the loaded faces have are found among them.
    EXPECT_TRUE(f.is_file(fallback_in(f.db, U'H'), "f100"));
}

TEST(Fallback, ByteLimitStopsLoading) {
    FallbackDb f({{"quad_cap.ttf", "a.ttf"}, {"quad_cap.ttf", "b.ttf"}, {"quad_cap.ttf", "c.ttf"}});
    f.db.fallback_bytes = kFallbackByteLimit - 1;
    EXPECT_FALSE(fallback_in(f.db, char32_t{0x4E00}));
    EXPECT_EQ(f.db.fallback_files, 1u);
}

TEST(Fallback, CharacterCacheIsEmptiedWhenFull) {
    FallbackDb f(Files{{"quad_cap.ttf", "a.ttf"}});
    for (char32_t c = 0; f.db.fallback_by_char.size() < kFallbackCharCacheLimit; ++c)
        f.db.fallback_by_char.emplace(0x20000 + c, std::nullopt);
    EXPECT_TRUE(f.is_file(fallback_in(f.db, U'H'), "a"));
    EXPECT_EQ(f.db.fallback_by_char.size(), 1u);
}

TEST(Fallback, SettingsComeFirst) {
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(dejavu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    PrefsGuard guard;
    set_font_alt("");
    set_fallback_fonts("No Such Font Anywhere; DejaVu Sans");
    auto face = fallback_for(U'\u0416');
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(face, find("DejaVu Sans"));
    // The alternative font is tried after the list.
    set_fallback_fonts("");
    set_font_alt("DejaVu Sans");
    EXPECT_EQ(fallback_for(U'\u0416'), find("DejaVu Sans"));
}

}  // namespace
}  // namespace quorvane::fonts::ttf
