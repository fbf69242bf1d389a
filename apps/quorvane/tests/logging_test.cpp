#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "apps/quorvane/logging.hpp"

namespace quorvane::logging {
namespace {

namespace fs = std::filesystem;
using log::Level;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("qv_log_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::remove_all(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(LogFilter, LongestMatchingDirectiveWins) {
    const Filter f = Filter::parse("quorvane_engine=debug,quorvane*=info,warn");
    EXPECT_TRUE(f.passes(Level::Debug, "quorvane_engine::lisp"));
    EXPECT_FALSE(f.passes(Level::Debug, "quorvane_ui"));
    EXPECT_TRUE(f.passes(Level::Info, "quorvane_ui"));
    EXPECT_FALSE(f.passes(Level::Info, "other"));
    EXPECT_FALSE(f.passes(Level::Debug, "quorvane_engineer"));  // a directive covers its own path only

    const Filter g = Filter::parse("debug,foo");
    EXPECT_TRUE(g.passes(Level::Debug, "anything"));
    EXPECT_TRUE(g.passes(Level::Trace, "foo"));
    EXPECT_FALSE(g.passes(Level::Trace, "bar"));

    const Filter d = Filter::parse(DEFAULT_FILTER);
    EXPECT_TRUE(d.passes(Level::Info, "quorvane::control_server"));
    EXPECT_FALSE(d.passes(Level::Info, "sdl"));
    EXPECT_TRUE(d.passes(Level::Warn, "sdl"));
}

TEST(LogLine, FormatAndSingleLineMessages) {
    EXPECT_EQ(single_line("a\nb\n"), "a\n    b");
    EXPECT_EQ(single_line("t\tx\x1b"), "t\\tx\\u{1b}");
    EXPECT_EQ(single_line("\xc2\x85"), "\\u{85}");
    EXPECT_EQ(single_line("caf\xc3\xa9"), "caf\xc3\xa9");
    const auto t = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'123));
    EXPECT_EQ(format_line(t, Level::Warn, "main", "quorvane", "hi"), "2023-11-14T22:13:20.123Z WARN  [main] quorvane: hi\n");
    EXPECT_EQ(format_time(std::chrono::system_clock::time_point(std::chrono::milliseconds(-5))), "1970-01-01T00:00:00.000Z");
}

TEST(AppLogger, EarlyLinesAreKeptUpTo512AndTheRestCounted) {
    TempDir dir;
    AppLogger logger(Filter::parse("info"), ::open("/dev/null", O_WRONLY));
    for (int i = 0; i < 600; ++i) logger.write(Level::Info, "t", std::to_string(i));
    auto file = logger.attach_dir(dir.path / "logs");
    ASSERT_TRUE(file);
    logger.write(Level::Info, "t", "after");
    const std::string text = read(*file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 514);
    EXPECT_NE(text.find("] t: 511\n88 earlier log lines were dropped before the log file was opened\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("] t: after\n"));
}

TEST(AppLogger, ThreeStartsKeepTwoEarlierLogs) {
    TempDir dir;
    for (const char* run : {"first", "second", "third", "fourth"}) {
        AppLogger logger(Filter::parse("info"), ::open("/dev/null", O_WRONLY));
        ASSERT_TRUE(logger.attach_dir(dir.path));
        logger.write(Level::Info, "t", run);
    }
    EXPECT_NE(read(dir.path / "quorvane.log").find("fourth"), std::string::npos);
    EXPECT_NE(read(dir.path / "quorvane.1.log").find("third"), std::string::npos);
    EXPECT_NE(read(dir.path / "quorvane.2.log").find("second"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path / "quorvane.3.log"));
}

TEST(AppLogger, TheFileStopsAtItsLimit) {
    TempDir dir;
    AppLogger logger(Filter::parse("info"), ::open("/dev/null", O_WRONLY), 200);
    auto file = logger.attach_dir(dir.path);
    ASSERT_TRUE(file);
    for (int i = 0; i < 10; ++i) logger.write(Level::Info, "t", "0123456789");
    const std::string text = read(*file);
    EXPECT_LE(text.size(), 200u + 80u);
    EXPECT_TRUE(text.ends_with("log file reached 200 bytes; later records go to standard error only\n"));
    EXPECT_EQ(text.find("log file reached"), text.rfind("log file reached"));
}

TEST(AppLogger, AFolderThatCannotBeMadeFallsBackToStandardError) {
    TempDir dir;
    fs::create_directories(dir.path);
    std::ofstream(dir.path / "plain") << "x";
    AppLogger logger(Filter::parse("info"), ::open("/dev/null", O_WRONLY));
    auto file = logger.attach_dir(dir.path / "plain" / "logs");
    ASSERT_FALSE(file);
    EXPECT_TRUE(file.error().starts_with((dir.path / "plain" / "logs").string() + ": "));
}

}  // namespace
}  // namespace quorvane::logging
