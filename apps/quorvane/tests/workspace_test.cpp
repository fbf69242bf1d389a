#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "apps/quorvane/workspace.hpp"

namespace quorvane::workspace {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

class WorkspaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_ws_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string read() const {
        std::ifstream in(dir_ / "workspace.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void put(const std::string& text) const { std::ofstream(dir_ / "workspace.json", std::ios::binary) << text; }
    fs::path dir_;
};

TEST_F(WorkspaceFile, ChangesAreWrittenAtMostTwiceASecond) {
    auto loaded = Workspace::load(dir_);
    ASSERT_TRUE(loaded.state);
    EXPECT_FALSE(loaded.message);
    Workspace w = std::move(loaded.workspace);
    ui::UiState s = *loaded.state;
    const auto t0 = Clock::now();
    EXPECT_TRUE(std::holds_alternative<Done>(w.save_if_changed(s, t0)));  // unchanged: nothing written
    EXPECT_FALSE(fs::exists(dir_ / "workspace.json"));
    s.show_toolbar = false;
    EXPECT_TRUE(std::holds_alternative<Done>(w.save_if_changed(s, t0)));
    EXPECT_NE(read().find("\"showToolbar\": false"), std::string::npos);
    s.show_toolbar = true;
    const auto wait = w.save_if_changed(s, t0 + std::chrono::milliseconds(200));
    ASSERT_TRUE(std::holds_alternative<Wait>(wait));
    EXPECT_EQ(std::get<Wait>(wait).remaining, std::chrono::milliseconds(300));
    EXPECT_NE(read().find("\"showToolbar\": false"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<Done>(w.save_if_changed(s, t0 + std::chrono::milliseconds(500))));
    EXPECT_NE(read().find("\"showToolbar\": true"), std::string::npos);

    auto again = Workspace::load(dir_);
    ASSERT_TRUE(again.state);
    EXPECT_EQ(*again.state, s);
    const json top = json::parse(read());
    EXPECT_EQ(top["version"], 1);
    EXPECT_EQ(top["workspace"].size(), 15u);
    EXPECT_FALSE(read().ends_with("\n"));
}

TEST_F(WorkspaceFile, UnrestorableFilesAreLeftAlone) {
    const std::string too_big = "{\"version\":1,\"workspace\":{\"toolsetTab\":\"" + std::string(70'000, 'x') + "\"}}";
    const std::string cases[] = {
        too_big, "not json", "[]", "{}", "{\"version\":1.0,\"workspace\":{}}", "{\"version\":2,\"workspace\":{}}",
        "{\"version\":\"1\",\"workspace\":{}}", "{\"version\":1}", "{\"version\":1,\"workspace\":{\"showToolbar\":3}}",
        "{\"version\":1,\"workspace\":{\"toolsetTab\":\"Other\"}}"};
    for (const std::string& text : cases) {
        put(text);
        auto loaded = Workspace::load(dir_);
        EXPECT_FALSE(loaded.state) << text.substr(0, 60);
        ASSERT_TRUE(loaded.message);
        EXPECT_TRUE(loaded.message->starts_with("Workspace could not be restored; its file was left unchanged.")) << *loaded.message;
        ui::UiState changed;
        changed.show_palettes = false;
        EXPECT_TRUE(std::holds_alternative<Done>(loaded.workspace.save_at_exit(changed, Clock::now())));
        EXPECT_EQ(read(), text);
    }
}

TEST_F(WorkspaceFile, StatesThatCannotBeStoredAreRefused) {
    Workspace w = Workspace::load(dir_).workspace;
    ui::UiState s;
    // A hidden panel that remembers a long row of neighbours: valid, but too large to keep.
    ostrel::ui::docking::Location<ui::docking::Panel> far;
    far.sibling.assign(10'000, ui::docking::Panel::Layers);
    s.docking.hidden.emplace_back(ui::docking::Panel::Blocks, far);
    EXPECT_EQ(std::get<std::string>(w.save_if_changed(s, Clock::now())), "workspace exceeds 64 KiB");
    EXPECT_FALSE(fs::exists(dir_ / "workspace.json"));
    s = ui::UiState{};
    s.history_lines = 13;
    EXPECT_EQ(std::get<std::string>(w.save_if_changed(s, Clock::now())), "historyLines must be between 0 and 12");
    s = ui::UiState{};
    s.collapsed_groups.assign(65, "g");
    EXPECT_EQ(std::get<std::string>(w.save_if_changed(s, Clock::now())), "collapsedGroups exceeds the workspace size limit");
}

TEST_F(WorkspaceFile, DialogAndStartTabAreNotRestored) {
    put(R"({"version":1,"workspace":{"dialog":"layers","startTab":true,"historyLines":5,"theme":"dark"}})");
    auto loaded = Workspace::load(dir_);
    ASSERT_TRUE(loaded.state);
    EXPECT_EQ(loaded.state->dialog, std::nullopt);
    EXPECT_FALSE(loaded.state->start_tab);
    EXPECT_EQ(loaded.state->history_lines, 5u);
}

}  // namespace
}  // namespace quorvane::workspace
