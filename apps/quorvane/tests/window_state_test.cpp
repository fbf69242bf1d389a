#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "apps/quorvane/single_instance.hpp"
#include "apps/quorvane/window_state.hpp"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class WindowState : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_wstate_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& text) { std::ofstream(window_state::file_in(dir_), std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(window_state::file_in(dir_), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string with_window(const std::string& window) {
        return nlohmann::json{{"window", window}, {"other", "kept"}}.dump();
    }
    fs::path dir_;
};

TEST_F(WindowState, TooSmallWindowsAreRemovedAndOthersKept) {
    struct Case {
        std::string window;
        bool kept;
    };
    const Case cases[] = {
        {"(inner_size_points: (x: 899.9, y: 1000))", false},
        {"(inner_size_points: (x: 900, y: 560), position: (x: 3, y: 4))", true},
        {"(inner_size_points: (x: 1200, y: 559))", false},
        {"(inner_size_points: (x: nan, y: 800))", false},
        {"(position: (x: 10, y: 10))", true},             // no size: left as it is
        {"(inner_size_points: (x: wide, y: 800))", true},  // not a number: left as it is
    };
    for (const Case& c : cases) {
        write(with_window(c.window));
        EXPECT_EQ(window_state::clean(dir_), c.kept) << c.window;
        const auto map = nlohmann::json::parse(read());
        EXPECT_EQ(map.contains("window"), c.kept) << c.window;
        EXPECT_EQ(map["other"], "kept") << c.window;
    }
}

TEST_F(WindowState, UnreadableOrUnparsableFilesAreLeftAlone) {
    EXPECT_FALSE(window_state::clean(std::nullopt));
    EXPECT_FALSE(window_state::clean(dir_));  // no file
    write("{not json");
    EXPECT_FALSE(window_state::clean(dir_));
    EXPECT_EQ(read(), "{not json");
    write(std::string(200, '[') + std::string(200, ']'));
    EXPECT_FALSE(window_state::clean(dir_));
}

TEST_F(WindowState, StoredSizeComesBackOnTheNextStart) {
    write(nlohmann::json{{"other", "kept"}}.dump());
    window_state::store(dir_, 1280, 900);
    EXPECT_TRUE(window_state::clean(dir_));
    EXPECT_EQ(window_state::stored_size(dir_), (std::pair{1280, 900}));
    EXPECT_EQ(nlohmann::json::parse(read())["other"], "kept");
    window_state::store(dir_, 640, 400);  // smaller than the layout can use
    EXPECT_FALSE(window_state::clean(dir_));
    EXPECT_FALSE(window_state::stored_size(dir_));
}

TEST(WindowStateNumbers, NumberAfterALabel) {
    EXPECT_EQ(without_tiny_window("(x: 12.5, y: 3)", "x:"), 12.5f);
    EXPECT_EQ(without_tiny_window("(x: 12.5, y:  3 )", "y:"), 3.0f);
    EXPECT_EQ(without_tiny_window("(x: 12.5", "x:"), 12.5f);
    EXPECT_FALSE(without_tiny_window("(x: , y: 3)", "x:"));
    EXPECT_FALSE(without_tiny_window("(x: 1e, y: 3)", "x:"));
    EXPECT_FALSE(without_tiny_window("(y: 3)", "x:"));
}

TEST(SingleInstance, InboxHandsOverPathsAndRaiseOnce) {
    single_instance::Server server;
    int woken = 0;
    server.set_wake([&] { ++woken; });
    server.hand_in({"a.dxf", "b.dxf"}, false);
    server.hand_in({"c.dxf"}, true);
    EXPECT_EQ(woken, 2);
    EXPECT_EQ(server.take_paths(), (std::vector<std::string>{"a.dxf", "b.dxf", "c.dxf"}));
    EXPECT_TRUE(server.take_paths().empty());
    EXPECT_TRUE(server.take_raise());
    EXPECT_FALSE(server.take_raise());
}

TEST(SingleInstance, AbsolutePathsWithoutTouchingTheFileSystem) {
    const auto cwd = fs::current_path().string();
    const auto out = single_instance::absolute({"", "plan.dxf", "../up/x.dxf", "/abs/y.dxf"});
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (std::vector<std::string>{"", cwd + "/plan.dxf", cwd + "/../up/x.dxf", "/abs/y.dxf"}));
    EXPECT_FALSE(single_instance::absolute({"ok.dxf", "bad\xff.dxf"}));
}

}  // namespace
}  // namespace quorvane
