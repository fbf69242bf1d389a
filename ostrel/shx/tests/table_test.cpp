#include "ostrel/shx/table.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

#include "ostrel/shx/tests/shx_builder.hpp"

namespace ostrel::shx::table {
namespace {

namespace fs = std::filesystem;
using namespace ostrel::shx::testing;

TEST(ShxTableKey, NamesAndTheirKeys) {
    struct Case {
        std::string name;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"C:\\Fonts\\RomanS.SHX", "romans.shx"},
        {"  txt  ", "txt.shx"},
        {"/usr/share/fonts/ GDT ", "gdt.shx"},
        {"fonts/Simplex.shx", "simplex.shx"},
        {".hidden", ".hidden.shx"},
        {"\u00c9T\u00c9", "\u00c9t\u00c9.shx"},
        {"Quorvane Stroke", std::nullopt},
        {"Arial Unicode", std::nullopt},
        {"arial.ttf", std::nullopt},
        {"txt.", std::nullopt},
        {".shx", std::nullopt},
        {"a:b", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"dir/", std::nullopt},
        {"tab\tname", std::nullopt},
        {"c1\u0085name", std::nullopt},
        {"del\x7fname", std::nullopt},
        {std::string(251, 'a') + ".shx", std::string(251, 'a') + ".shx"},
        {std::string(252, 'a') + ".shx", std::nullopt},
        {std::string(255, 'a'), std::string(255, 'a') + ".shx"},
        {std::string(256, 'a'), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(key(c.name), c.key) << c.name;
}

TEST(ShxTableKey, EnvironmentFolders) {
    EXPECT_EQ(env_dirs("::/a::/b"), (std::vector<fs::path>{"/a", "/b"}));
    EXPECT_EQ(env_dirs(""), std::vector<fs::path>{});
    std::string many;
    for (int i = 0; i < 40; ++i) many += "/d" + std::to_string(i) + ":";
    auto dirs = env_dirs(many);
    ASSERT_EQ(dirs.size(), 32u);
    EXPECT_EQ(dirs.back(), "/d31");
}

// A scratch folder removed at the end of each test.
class ShxTable : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("shx_table_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path dir(const std::string& name) {
        fs::path p = root_ / name;
        fs::create_directories(p);
        return p;
    }

    // A font whose one shape (65) moves `advance` units east, so fonts can be told apart.
    static Bytes font_bytes(int advance) {
        return shape_file({info("f", {8, 2}), glyph_entry(65, {8, static_cast<std::uint8_t>(advance), 0, 0})});
    }

    static void write(const fs::path& p, const Bytes& b) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    static double advance_of(const std::shared_ptr<const ShxFont>& f) {
        auto g = f ? f->glyph(65, false) : nullptr;
        return g ? g->advance.x : -1;
    }

    fs::path root_;
};

TEST_F(ShxTable, DrawingFoldersComeFirstMostRecentFirst) {
    fs::path a = dir("a"), b = dir("b"), env = dir("env");
    write(a / "txt.shx", font_bytes(1));
    write(b / "txt.shx", font_bytes(2));
    write(env / "txt.shx", font_bytes(3));
    write(env / "only.shx", font_bytes(4));
    Table t({env});
    t.add_dir(b);
    t.add_dir(a);
    EXPECT_EQ(advance_of(t.find("TXT")), 1);
    EXPECT_EQ(advance_of(t.find("only")), 4);
    // The same font object comes from the cache.
    EXPECT_EQ(t.find("txt.shx"), t.find("Txt"));
}

TEST_F(ShxTable, CaseOfTheFileName) {
    fs::path upper = dir("upper"), mixed = dir("mixed");
    write(upper / "TXT.SHX", font_bytes(1));
    write(mixed / "Romans.Shx", font_bytes(2));
    Table t({upper, mixed});
    EXPECT_EQ(advance_of(t.find("txt")), 1);
    EXPECT_EQ(advance_of(t.find("ROMANS.shx")), 2);
}

TEST_F(ShxTable, MissingFontsAreCachedUntilTheFoldersChange) {
    fs::path a = dir("a");
    Table t({});
    t.add_dir(a);
    EXPECT_EQ(t.find("late"), nullptr);
    EXPECT_EQ(t.cache_size(), 1u);
    write(a / "late.shx", font_bytes(1));
    EXPECT_EQ(t.find("late"), nullptr);  // from the cache
    // Names without a key are never cached.
    EXPECT_EQ(t.find("arial.ttf"), nullptr);
    EXPECT_EQ(t.cache_size(), 1u);

    std::uint64_t gen = t.generation();
    t.add_dir(a);  // already first, no check: nothing changes
    EXPECT_EQ(t.generation(), gen);
    EXPECT_EQ(t.find("late"), nullptr);

    t.add_dir(dir("b"));
    EXPECT_EQ(t.generation(), gen + 1);
    EXPECT_EQ(t.cache_size(), 0u);
    EXPECT_EQ(advance_of(t.find("late")), 1);
}

TEST_F(ShxTable, FilesThatAreNotFontsEndAsMissing) {
    fs::path a = dir("a");
    write(a / "junk.shx", Bytes(100, 'x'));
    fs::create_directories(a / "folder.shx");
    Table t({a});
    EXPECT_EQ(t.find("junk"), nullptr);
    EXPECT_EQ(t.find("folder"), nullptr);
    EXPECT_EQ(t.cache_size(), 2u);
}

TEST_F(ShxTable, DrawingFolderListHoldsThe32MostRecent) {
    Table t({});
    for (int i = 0; i < 33; ++i) t.add_dir(root_ / ("d" + std::to_string(i)));
    auto dirs = t.drawing_dirs();
    ASSERT_EQ(dirs.size(), 32u);
    EXPECT_EQ(dirs.front(), root_ / "d32");
    EXPECT_EQ(dirs.back(), root_ / "d1");
    // Adding a listed folder moves it to the front; paths compare by components.
    for (const fs::path& same : {fs::path(root_.string() + "//d5/"), root_ / "." / "d7"}) {
        std::uint64_t gen = t.generation();
        t.add_dir(same);
        EXPECT_EQ(t.generation(), gen + 1);
        dirs = t.drawing_dirs();
        EXPECT_EQ(dirs.size(), 32u);
        EXPECT_EQ(dirs.front(), same);
        EXPECT_EQ(dirs.back(), root_ / "d1");
    }
    std::uint64_t gen = t.generation();
    t.add_dir(root_ / "d7/");  // already first
    EXPECT_EQ(t.generation(), gen);
    t.add_dir("");
    EXPECT_EQ(t.drawing_dirs().size(), 32u);
}

TEST_F(ShxTable, CacheIsEmptiedBeforeThe513thOutcome) {
    Table t({});
    for (int i = 0; i < 512; ++i) t.find("n" + std::to_string(i));
    EXPECT_EQ(t.cache_size(), 512u);
    t.find("n512");
    EXPECT_EQ(t.cache_size(), 1u);
}

TEST_F(ShxTable, AccessChecksGuardFilesAndFolderScans) {
    fs::path a = dir("a");
    write(a / "Guarded.shx", font_bytes(1));
    auto refuse_files = std::make_shared<const FontProvider>([](const fs::path& p) { return p.extension() == ""; });
    Table t({});
    t.add_dir(a, NamedCheck{"files", refuse_files});
    EXPECT_EQ(t.find("guarded"), nullptr);

    // A check of the same name replaces the earlier one; the folder is then
    // allowed, but its scan finds a refused file.
    std::atomic<int> calls = 0;
    auto refuse_all = std::make_shared<const FontProvider>([&](const fs::path&) { return ++calls, false; });
    t.add_dir(a, NamedCheck{"files", refuse_all});
    EXPECT_EQ(t.find("guarded"), nullptr);
    EXPECT_GT(calls.load(), 0);

    auto allow = std::make_shared<const FontProvider>([](const fs::path&) { return true; });
    t.add_dir(a, NamedCheck{"files", allow});
    EXPECT_EQ(advance_of(t.find("guarded")), 1);
}

TEST_F(ShxTable, ChecksMatchTheCanonicalFolder) {
    fs::path a = dir("a");
    dir("a/sub");
    write(a / "txt.shx", font_bytes(1));
    auto refuse = std::make_shared<const FontProvider>([](const fs::path&) { return false; });
    Table t({a});
    t.add_dir(a / "sub" / "..", NamedCheck{"no", refuse});
    EXPECT_EQ(t.find("txt"), nullptr);
}

TEST_F(ShxTable, ChecksBeyondTheFolderLimitApplyEverywhere) {
    fs::path a = dir("a");
    write(a / "txt.shx", font_bytes(1));
    auto allow = std::make_shared<const FontProvider>([](const fs::path&) { return true; });
    Table t({a});
    for (std::size_t i = 0; i < MAX_CHECKED_DIRS; ++i) t.add_dir(root_ / ("c" + std::to_string(i)), NamedCheck{"ok", allow});
    EXPECT_EQ(advance_of(t.find("txt")), 1);

    // The 1025th folder's check becomes global and guards folder a too.
    auto refuse = std::make_shared<const FontProvider>([](const fs::path&) { return false; });
    t.add_dir(root_ / "extra", NamedCheck{"no", refuse});
    EXPECT_EQ(t.find("txt"), nullptr);
}

TEST_F(ShxTable, OverflowingTheGlobalChecksRefusesEveryFile) {
    fs::path a = dir("a");
    write(a / "txt.shx", font_bytes(1));
    auto allow = std::make_shared<const FontProvider>([](const fs::path&) { return true; });
    Table t({a});
    for (std::size_t i = 0; i < MAX_CHECKED_DIRS; ++i) t.add_dir(root_ / ("c" + std::to_string(i)), NamedCheck{"ok", allow});
    // The same check object is kept once, so this fills the global list with fresh ones.
    for (std::size_t i = 0; i < MAX_GLOBAL_CHECKS; ++i) {
        t.add_dir(root_ / ("g" + std::to_string(i)),
                  NamedCheck{"ok", std::make_shared<const FontProvider>([](const fs::path&) { return true; })});
    }
    EXPECT_EQ(advance_of(t.find("txt")), 1);
    t.add_dir(root_ / "one-more", NamedCheck{"ok", allow});
    EXPECT_EQ(t.find("txt"), nullptr);
}

// The only test that touches the process-wide table, which reads the variable
// on first use.
TEST_F(ShxTable, ProcessTableSearchesTheEnvironmentFoldersLast) {
    fs::path env = dir("env"), drawing = dir("drawing");
    write(env / "txt.shx", font_bytes(1));
    write(env / "envonly.shx", font_bytes(3));
    ::setenv("QUORVANE_SHXPATH", ("::" + env.string() + "::").c_str(), 1);
    EXPECT_EQ(advance_of(find("txt")), 1);
    write(drawing / "txt.shx", font_bytes(2));
    std::uint64_t gen = generation();
    add_dir(drawing);
    EXPECT_EQ(generation(), gen + 1);
    EXPECT_EQ(advance_of(find("txt")), 2);
    EXPECT_EQ(advance_of(find("envonly")), 3);
    ::unsetenv("QUORVANE_SHXPATH");
}

TEST_F(ShxTable, ReadFromRefusesWhatItShouldNot) {
    fs::path a = dir("a");
    write(a / "f.shx", font_bytes(1));
    EXPECT_TRUE(read_from({}, a / "f.shx").has_value());
    EXPECT_FALSE(read_from({}, a / "none.shx").has_value());
    EXPECT_FALSE(read_from({}, a).has_value());
    Check no = std::make_shared<const FontProvider>([](const fs::path&) { return false; });
    EXPECT_FALSE(read_from(std::span<const Check>(&no, 1), a / "f.shx").has_value());
    // One byte over the limit.
    {
        std::ofstream out(a / "big.shx", std::ios::binary);
        out.seekp(static_cast<std::streamoff>(parse::MAX_FILE_BYTES));
        out.put('x');
    }
    EXPECT_FALSE(read_from({}, a / "big.shx").has_value());
}

}  // namespace
}  // namespace ostrel::shx::table
