#include "quorvane/base/atomic_write.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_atomic_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST_F(AtomicWrite, CreatesAndReplacesWithoutLeavingTemporaryFiles) {
    const fs::path target = dir_ / "a.json";
    ASSERT_TRUE(atomic_write(target, "first"));
    EXPECT_EQ(read(target), "first");
    ASSERT_TRUE(atomic_write(target, std::string(100000, 'x')));
    EXPECT_EQ(read(target), std::string(100000, 'x'));
    ASSERT_TRUE(atomic_write(target, ""));
    EXPECT_EQ(read(target), "");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicWrite, LongNamesGetATemporaryFileThatFits) {
    const fs::path target = dir_ / (std::string(250, 'n') + ".txt");  // 254 bytes: the limit is 255
    ASSERT_TRUE(atomic_write(target, "long"));
    EXPECT_EQ(read(target), "long");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicWrite, FailuresLeaveTheTargetAndNoTemporaryFile) {
    const fs::path busy = dir_ / "busy";
    fs::create_directories(busy / "inside");  // a non-empty folder cannot be renamed over
    auto r = atomic_write(busy, "text");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("busy"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(busy));
    EXPECT_EQ(entries(), 1u);

    EXPECT_FALSE(atomic_write(dir_ / "missing" / "a.json", "text"));
    EXPECT_FALSE(atomic_write(dir_ / "..", "text"));
    EXPECT_EQ(entries(), 1u);
}

unsigned mode_of(const fs::path& p) {
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(AtomicWrite, ReplacingKeepsTheModeAndSpecialBitsOfTheOldFile) {
    for (unsigned mode : {0640u, 0600u, 02640u, 01644u}) {
        const fs::path target = dir_ / fmt::format("m{:o}", mode);
        ASSERT_TRUE(write_atomic(target, "old"));
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_TRUE(write_atomic(target, "new"));
        EXPECT_EQ(read(target), "new");
        EXPECT_EQ(mode_of(target), mode) << fmt::format("{:o}", mode);
    }
    // The writer-function form sets exactly the mode it is given.
    const fs::path copy = dir_ / "copy.sv$";
    ASSERT_TRUE(write_atomic_with(copy, 0600u, [](int fd) { return ::write(fd, "x", 1) == 1 ? WriteResult{} : WriteResult{std::unexpected(WriteError{"short", 0})}; }));
    EXPECT_EQ(mode_of(copy), 0600u);
}

TEST_F(AtomicWrite, SymbolicLinksAreFollowedByTheGeneralWriterOnly) {
    const fs::path real = dir_ / "real.dxf";
    ASSERT_TRUE(write_atomic(real, "old"));
    fs::create_symlink(real, dir_ / "l1");
    fs::create_symlink("l1", dir_ / "l2");  // relative, through another link
    ASSERT_TRUE(write_atomic(dir_ / "l2", "through two links"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "l2"));
    EXPECT_EQ(read(real), "through two links");

    fs::create_symlink("created.dxf", dir_ / "dangling");
    ASSERT_TRUE(write_atomic(dir_ / "dangling", "made"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
    EXPECT_EQ(read(dir_ / "created.dxf"), "made");

    fs::create_symlink("loop_b", dir_ / "loop_a");
    fs::create_symlink("loop_a", dir_ / "loop_b");
    auto looped = write_atomic(dir_ / "loop_a", "x");
    ASSERT_FALSE(looped);
    EXPECT_NE(looped.error().message().find("too many levels of symbolic links"), std::string::npos);

    // The autosave form replaces a link planted at its path instead of writing through it.
    ASSERT_TRUE(write_atomic_with(dir_ / "l1", 0600u, [](int) { return WriteResult{}; }));
    EXPECT_FALSE(fs::is_symlink(dir_ / "l1"));
    EXPECT_EQ(read(real), "through two links");
}

TEST_F(AtomicWrite, RefusedTargetsLeaveNothingBehind) {
    fs::create_directories(dir_ / "folder" / "inside");
    const std::size_t before = entries();
    EXPECT_FALSE(write_atomic(dir_ / "folder", "x"));
    EXPECT_FALSE(write_atomic(dir_ / "nofolder" / "a.dxf", "x"));
    auto nul = write_atomic(dir_ / std::string("a\0b", 3), "x");
    ASSERT_FALSE(nul);
    EXPECT_NE(nul.error().message().find("file name contained an unexpected NUL byte"), std::string::npos);
    EXPECT_EQ(entries(), before);
}

TEST_F(AtomicWrite, BareNamesWriteInTheWorkingFolder) {
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    const auto r = write_atomic("bare.txt", "here");
    fs::current_path(old);
    ASSERT_TRUE(r);
    EXPECT_EQ(read(dir_ / "bare.txt"), "here");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicWrite, MissingFoldersAreFoundAndMade) {
    fs::create_directories(dir_ / "a");
    EXPECT_EQ(missing_folder(dir_ / "a/b/c/file"), dir_ / "a/b");
    EXPECT_EQ(missing_folder(dir_ / "a/file"), std::nullopt);
    ASSERT_TRUE(write_atomic_making_folders(dir_ / "a/b/c/file", "deep"));
    EXPECT_EQ(read(dir_ / "a/b/c/file"), "deep");
    EXPECT_EQ(missing_folder(dir_ / "a/b/c/file"), std::nullopt);

    ASSERT_TRUE(write_atomic(dir_ / "plain", "f"));
    auto blocked = write_atomic_making_folders(dir_ / "plain/sub/file", "x");
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().message().find("could not be created"), std::string::npos);
}

TEST_F(AtomicWrite, OnePathHasOneLockWhateverItsSpelling) {
    fs::create_directories(dir_ / "real");
    fs::create_symlink(dir_ / "real", dir_ / "linked");
    const auto a = path_lock(dir_ / "real" / "f.dxf");
    EXPECT_EQ(a, path_lock(dir_ / "linked" / "f.dxf"));
    EXPECT_EQ(a, path_lock(dir_ / "real" / "." / ".." / "real" / "f.dxf"));
    EXPECT_NE(a, path_lock(dir_ / "real" / "g.dxf"));
}

TEST_F(AtomicWrite, TwoWritersOfOneFileTakeTurns) {
    fs::create_directories(dir_ / "real");
    fs::create_symlink(dir_ / "real", dir_ / "linked");
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    auto writer = [&](char fill) {
        return [&, fill](int fd) {
            if (inside.fetch_add(1) != 0) overlapped = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::string body(4096, fill);
            const bool ok = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
            inside.fetch_sub(1);
            return ok ? WriteResult{} : WriteResult{std::unexpected(WriteError{"short", 0})};
        };
    };
    auto run = [&](const fs::path& p, char fill) {
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(write_atomic_with(p, 0600u, writer(fill)));
    };
    std::thread one(run, dir_ / "real" / "f", 'a');
    std::thread two(run, dir_ / "linked" / "f", 'b');
    one.join();
    two.join();
    EXPECT_FALSE(overlapped);
    const std::string body = read(dir_ / "real" / "f");
    EXPECT_TRUE(body == std::string(4096, 'a') || body == std::string(4096, 'b'));
}

// A process killed at any moment of a save leaves the old or the new file, never a mix;
// its temporary file is swept by the next start.
TEST_F(AtomicWrite, KilledWritersLeaveOldOrNewContent) {
    const fs::path target = dir_ / "drawing.dxf";
    const std::string old_body(1 << 20, 'o'), new_body(1 << 20, 'n');
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(write_atomic(target, old_body));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                (void)write_atomic(target, new_body);
                (void)write_atomic(target, old_body);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string body = read(target);
        ASSERT_TRUE(body == old_body || body == new_body) << "round " << round << ": " << body.size() << " bytes";
        remove_stale_temps(dir_);
        EXPECT_EQ(entries(), 1u) << "round " << round;
    }
}

TEST_F(AtomicWrite, OnlyTheTemporaryFilesOfDeadProcessesAreSwept) {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::vector<std::string> names = {
        fmt::format("{}{}-0-5", TEMP_PREFIX, dead),        // dead process: swept
        fmt::format("{}{}-0-5", TEMP_PREFIX, ::getpid()),  // this process: a write in flight
        fmt::format("{}1-0-5", TEMP_PREFIX),               // a live process
        "drawing.dxf", ".quorvane-tmp-x"};
    for (const auto& n : names) std::ofstream(dir_ / n) << "x";
    EXPECT_EQ(remove_stale_temps(dir_), 1u);
    EXPECT_FALSE(fs::exists(dir_ / names[0]));
    EXPECT_EQ(entries(), names.size() - 1);
}

}  // namespace
}  // namespace quorvane
