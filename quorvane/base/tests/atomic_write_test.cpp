#include "quorvane/base/atomic_write.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace
}  // namespace quorvane
