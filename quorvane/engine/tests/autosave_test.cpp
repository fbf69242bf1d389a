#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/autosave.hpp"
#include "quorvane/engine/autosave_native.hpp"

namespace quorvane::engine::autosave {
namespace {

namespace fs = std::filesystem;

TEST(AutosaveNames, StemsFromDocumentNames) {
    const std::string thai = "\xe0\xb8\x81\xe0\xb8\x82";  // two Thai consonants
    const std::pair<std::string, std::string> cases[] = {
        {"Plan: rev/2*", "Plan- rev-2-"},
        {" . . ", "Drawing"},
        {std::string(100, 'a'), std::string(80, 'a')},
        {thai, thai},
        {"..x..", "x"},
    };
    for (const auto& [name, stem] : cases) {
        const std::string file = file_name(name, "12-ab", 7);
        EXPECT_EQ(file, stem + "_12-ab_7.sv$") << name;
        auto parts = parse_file_name(file);
        ASSERT_TRUE(parts) << file;
        EXPECT_EQ(*parts, (FileNameParts{stem, "12-ab", 7}));
    }
    EXPECT_LE(file_name(std::string(300, 'x'), std::string(10, '1') + "-" + std::string(32, 'f'), UINT64_MAX).size(), 255u);
}

TEST(AutosaveNames, ParsingRefusesMalformedNames) {
    EXPECT_EQ(parse_file_name("Plan_A_123-abc_7.sv$"), (FileNameParts{"Plan_A", "123-abc", 7}));
    for (std::string_view bad : {"Plan_123-ABC_7.sv$", "Plan_123-abc_.sv$", "_123-abc_7.sv$", "Plan_12345678901-abc_7.sv$",
                                 "Plan_123-abc_7.SV$", "Plan_123-abc_99999999999999999999.sv$", "Plan_123_7.sv$"})
        EXPECT_EQ(parse_file_name(bad), std::nullopt) << bad;
    EXPECT_EQ(parse_lock_name("123-abc.lock"), "123-abc");
    EXPECT_EQ(parse_lock_name("123-abc.LOCK"), std::nullopt);
    EXPECT_EQ(parse_lock_name("x123-abc.lock"), std::nullopt);
    EXPECT_TRUE(well_formed_token(make_owner_token()));
}

class AutosaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_autosave_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void put(const std::string& name, const std::string& content, int age_seconds = 0) {
        std::ofstream(dir_ / name) << content;
        age(name, age_seconds);
    }
    void age(const std::string& name, int seconds) {
        timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, (dir_ / name).c_str(), times, 0);
    }
    fs::path dir_;
};

TEST_F(AutosaveFolder, OwnersRunWhileTheirLockIsHeldOrFresh) {
    auto held = native::OwnerLock::take(dir_, "1-a");
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->held());
    age("1-a.lock", 10'000);
    EXPECT_TRUE(native::owner_alive(dir_, "1-a"));

    put("2-b.lock", "2 held");  // held once, lock now free: gone however fresh
    put("3-c.lock", "3", 299);
    put("4-d.lock", "4", 301);
    EXPECT_FALSE(native::owner_alive(dir_, "2-b"));
    EXPECT_TRUE(native::owner_alive(dir_, "3-c"));
    EXPECT_FALSE(native::owner_alive(dir_, "4-d"));
    EXPECT_FALSE(native::owner_alive(dir_, "5-e"));
}

TEST_F(AutosaveFolder, RecoveryListsDeadOwnersNewestFirstAndPruneKeepsLocksWithCopies) {
    auto live = native::OwnerLock::take(dir_, "1-a");
    ASSERT_TRUE(live);
    put("Live_1-a_1.sv$", "x");
    put("Old_2-b_1.sv$", "old", 500);
    put("New_3-c_4.sv$", "newer", 100);
    put("Mine_9-f_1.sv$", "own");
    put("2-b.lock", "2", 1000);
    put("7-e.lock", "7", 1000);  // stale and without copies
    put("notes.txt", "keep");
    const auto list = native::recoverable(dir_, "9-f");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].drawing, "New");
    EXPECT_EQ(list[0].bytes, 5u);
    EXPECT_EQ(list[1].drawing, "Old");
    EXPECT_GT(list[0].modified, list[1].modified);

    native::prune_locks(dir_);
    EXPECT_TRUE(fs::exists(dir_ / "2-b.lock"));
    EXPECT_FALSE(fs::exists(dir_ / "7-e.lock"));
    native::discard(dir_ / "notes.txt");
    EXPECT_TRUE(fs::exists(dir_ / "notes.txt"));
    native::discard(dir_ / "Old_2-b_1.sv$");
    EXPECT_FALSE(fs::exists(dir_ / "Old_2-b_1.sv$"));
    EXPECT_FALSE(fs::exists(dir_ / "2-b.lock"));  // its owner's last copy went with it
    EXPECT_TRUE(fs::exists(dir_ / "1-a.lock"));
}

TEST_F(AutosaveFolder, CopiesArePrivateFilesInPrivateFolders) {
    const native::ExportHook hook = [](const doc::Drawing&, std::string_view name) -> std::expected<std::string, std::string> {
        return "0\nEOF\n" + std::string(name);
    };
    const doc::Drawing d = doc::Drawing::bare();
    const fs::path copy = dir_ / "a" / "b" / file_name("Plan", "1-a", 3);
    ASSERT_TRUE(native::write_file(hook, d, copy));
    struct stat st{};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir_ / "a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const native::ExportHook failing = [](const doc::Drawing&, std::string_view) -> std::expected<std::string, std::string> {
        return std::unexpected(std::string("The drawing cannot be written."));
    };
    EXPECT_EQ(native::write_file(failing, d, copy).error(), "The drawing cannot be written.");
}

}  // namespace
}  // namespace quorvane::engine::autosave
