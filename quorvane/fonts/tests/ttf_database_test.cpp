// The font database: file keys, the folder scan (order, links, entry cap), built-in fonts
// and the file cache with its size limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ostrel/fonts/embedded.hpp"
#include "quorvane/fonts/tests/ttf_fixtures.hpp"
#include "quorvane/fonts/ttf_database.hpp"

namespace quorvane::fonts::ttf {
namespace {

namespace fs = std::filesystem;
using testing::place_font;
using testing::ScratchDir;
using testing::touch;

TEST(TtfDatabase, FileKeysAndFontFileNames) {
    struct Case {
        const char* name;
        bool font;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"Arial Bold.TTF", true, "arial bold"},
        {"NotoSansThai-Regular.ttf", true, "notosansthai-regular"},
        {"a.b.ttf", true, "a.b"},
        {".ttf", false, ".ttf"},  // its only dot is its first character: no extension
        {"x.OtC", true, "x"},
        {"x.ttc", true, "x"},
        {"x.woff", false, "x"},
        {"README", false, "readme"},
        {"Caf\xC3\x89.ttf", true, "caf\xC3\x89"},  // only ASCII letters are lowered
        {"bad\xFF.ttf", true, "bad\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_font_file_name(c.name), c.font) << c.name;
        EXPECT_EQ(file_key(c.name), c.key) << c.name;
    }
}

TEST(TtfDatabase, LaterFoldersWinAndBuiltInFontsWinOverAll) {
    ScratchDir dir;
    const fs::path system = dir.sub("system"), user = dir.sub("user");
    place_font("quad_cap.ttf", system / "foo.ttf");
    place_font("cubic.otf", user / "Foo.TTF");
    place_font("quad_cap.ttf", system / "deep" / "er" / "bar.otf");
    place_font("quad_cap.ttf", system / "shipporimincho-regular.ttf");
    touch(system / "notes.txt");

    const std::vector<fs::path> dirs = {system, user};
    const auto found = scan_dirs(dirs);
    ASSERT_EQ(found.count("foo"), 1u);
    EXPECT_EQ(found.at("foo"), user / "Foo.TTF");
    EXPECT_EQ(found.at("bar"), system / "deep" / "er" / "bar.otf");
    EXPECT_EQ(found.count("notes"), 0u);

    const Db db = Db::build(dirs, ostrel::fonts::embedded_fonts());
    EXPECT_TRUE(db.scanned);
    const auto& mincho = db.sources.at("shipporimincho-regular");
    EXPECT_TRUE(std::holds_alternative<EmbeddedSource>(mincho));
    EXPECT_TRUE(std::holds_alternative<FileSource>(db.sources.at("foo")));
}

TEST(TtfDatabase, LinkToAnAncestorIsFollowedOnce) {
    ScratchDir dir;
    const fs::path fonts = dir.sub("fonts");
    place_font("quad_cap.ttf", fonts / "inner" / "a.ttf");
    fs::create_directory_symlink(fonts, fonts / "inner" / "loop");
    fs::create_directory_symlink(fonts / "missing", fonts / "dangling");
    const std::vector<fs::path> dirs = {fonts, fonts / "inner"};
    const auto found = scan_dirs(dirs);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(found.count("a"), 1u);
}

TEST(TtfDatabase, ScanStopsAfterTheEntryCap) {
    ScratchDir dir;
    const fs::path big = dir.sub("big");
    touch(dir.path() / "one");
    // Hard links to one file: cheap to make in the thousands.
    for (std::size_t i = 0; i < kScanEntryLimit + 5; ++i)
        fs::create_hard_link(dir.path() / "one", big / ("f" + std::to_string(i) + ".ttf"));
    const std::vector<fs::path> dirs = {big};
    EXPECT_EQ(scan_dirs(dirs).size(), kScanEntryLimit);
}

TEST(TtfDatabase, UnreadableFoldersAreSkipped) {
    ScratchDir dir;
    place_font("quad_cap.ttf", dir.path() / "ok" / "a.ttf");
    const std::vector<fs::path> dirs = {dir.path() / "ok", dir.path() / "nowhere"};
    EXPECT_EQ(scan_dirs(dirs).size(), 1u);
}

TEST(TtfDatabase, PeekReadsWithoutCachingAndFileCaches) {
    ScratchDir dir;
    place_font("quad_cap.ttf", dir.path() / "quad.ttf");
    const std::vector<fs::path> dirs = {dir.path()};
    Db db = Db::build(dirs, ostrel::fonts::embedded_fonts());

    SharedBytes peeked = db.peek("quad");
    ASSERT_TRUE(peeked);
    EXPECT_TRUE(db.file_data.empty());
    EXPECT_FALSE(db.peek("nothing"));

    SharedBytes first = db.file("quad");
    ASSERT_TRUE(first);
    EXPECT_EQ(db.file("quad"), first);  // the same bytes, shared
    EXPECT_EQ(db.peek("quad"), first);
    EXPECT_EQ(db.cached_bytes, first->size());

    // A built-in font is copied once, when it enters the cache.
    const auto& embedded = ostrel::fonts::embedded_fonts().front();
    SharedBytes builtin = db.file(embedded.stem());
    ASSERT_TRUE(builtin);
    EXPECT_EQ(builtin->size(), embedded.data.size());
    EXPECT_EQ(db.file(embedded.stem()), builtin);
}

TEST(TtfDatabase, OversizedFilesAreAbsent) {
    ScratchDir dir;
    const fs::path path = dir.path() / "huge.ttf";
    { std::ofstream(path).put('x'); }
    fs::resize_file(path, 100u << 20);  // sparse: costs no disk
    const std::vector<fs::path> dirs = {dir.path()};
    Db db = Db::build(dirs, {});
    ASSERT_EQ(db.sources.count("huge"), 1u);
    EXPECT_FALSE(db.peek("huge"));
    EXPECT_FALSE(db.file("huge"));
    EXPECT_EQ(db.cached_bytes, 0u);
}

TEST(TtfDatabase, ByteBudgetKeepsCachedKeysOnly) {
    ScratchDir dir;
    place_font("quad_cap.ttf", dir.path() / "a.ttf");
    place_font("cubic.otf", dir.path() / "b.otf");
    place_font("myfamily.ttf", dir.path() / "c.ttf");
    const std::vector<fs::path> dirs = {dir.path()};
    Db db = Db::build(dirs, {});
    ASSERT_TRUE(db.file("a"));
    // At the budget a new file still enters (the test is before the addition) ...
    db.cached_bytes = kCacheByteBudget;
    ASSERT_TRUE(db.file("b"));
    // ... but once over it, only cached keys answer.
    EXPECT_GT(db.cached_bytes, kCacheByteBudget);
    EXPECT_FALSE(db.file("c"));
    EXPECT_TRUE(db.file("a"));
    EXPECT_TRUE(db.file("b"));
}

TEST(TtfDatabase, AllKeysListsSourcesThenCachedFiles) {
    ScratchDir dir;
    place_font("quad_cap.ttf", dir.path() / "a.ttf");
    const std::vector<fs::path> dirs = {dir.path()};
    Db db = Db::build(dirs, {});
    db.file("a");
    EXPECT_EQ(db.all_keys(), (std::vector<std::string>{"a", "a"}));
}

TEST(TtfDatabase, ProcessWideDatabaseIsBuiltOnceAndStaysAtGenerationZero) {
    {
        auto db = lock();
        EXPECT_TRUE(db->scanned);
        EXPECT_TRUE(db->sources.count(ostrel::fonts::embedded_fonts().front().stem()));
    }
    EXPECT_EQ(GENERATION.load(), 0u);
}

}  // namespace
}  // namespace quorvane::fonts::ttf
