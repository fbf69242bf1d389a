#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "quorvane/engine/commands.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/control/dispatch.hpp"
#include "quorvane/ui/control/screenshot.hpp"

namespace quorvane::ui::control {
namespace {

using nlohmann::json;

struct FakeWindow : WindowOps {
    void request_repaint() override {}
    void close() override { closed = true; }
    void resize(float w, float h) override { size_asked = {w, h}; }
    void focus() override {}
    std::pair<float, float> size() const override { return {1600, 1000}; }
    bool closed = false;
    std::optional<std::pair<float, float>> size_asked;
};

struct Dispatch : ::testing::Test {
    CadApp app{engine::Session::empty()};
    FakeWindow window;

    json call(std::string method, json params = json::object()) {
        auto [request, pending] = ControlRequest::make(std::move(method), std::move(params));
        auto outcome = handle_request(app, window, request);
        return std::get<json>(outcome);
    }
};

TEST_F(Dispatch, NamesAreMatchedExactly) {
    EXPECT_EQ(call("ping"), ok("pong"));
    EXPECT_EQ(call("Ping")["error"], "unknown method `Ping`; `control.methods` lists them (docs/control-protocol.md)");
    EXPECT_EQ(call("control.methods").at("result").size(), 27u);
}

TEST_F(Dispatch, EngineExecuteTakesCommandOrIdAndDefaultsItsParameters) {
    app.session.new_drawing(true);
    const json line{{"from", {0, 0}}, {"to", {1, 1}}};
    EXPECT_TRUE(call("engine.execute", {{"command", "line"}, {"id", "circle"}, {"params", line}})["ok"]);
    EXPECT_TRUE(call("command", {{"id", "line"}, {"params", line}})["ok"]);
    EXPECT_EQ(call("engine.execute", {{"command", 5}})["error"], "missing `command`");
    EXPECT_EQ(call("engine.execute", json::array())["error"], "missing `command`");
    EXPECT_EQ(call("document.inspect", {{"entities", false}})["result"]["entityCount"], 2);
    EXPECT_EQ(call("app.open", {{"path", 3}})["error"], "missing path");
}

TEST_F(Dispatch, CommandLineMethodsReportTheirOutput) {
    app.session.new_drawing(true);
    json r = call("cmdline.input", {{"text", "line"}})["result"];
    EXPECT_EQ(r["running"], "LINE");
    EXPECT_EQ(r["output"], json::array({"Command: LINE"}));
    r = call("cmdline.key", {{"key", "ESCAPE"}})["result"];
    EXPECT_EQ(r["output"], json::array({"*Cancel*"}));
    EXPECT_TRUE(r["running"].is_null());
    EXPECT_FALSE(call("cmdline.script", {{"text", "line\n\nnosuchcommand\n"}})["ok"]);
}

TEST_F(Dispatch, PointerClicksFeedTheRunningCommand) {
    app.session.new_drawing(true);
    ASSERT_FALSE(app.cmdline_or("line"));
    EXPECT_TRUE(call("ui.pointer", {{"x", 1}, {"y", 2}})["ok"]);
    EXPECT_TRUE(call("ui.pointer", {{"x", 5}, {"y", 2}, {"action", "move"}})["ok"]);
    EXPECT_TRUE(call("ui.pointer", {{"x", 4}, {"y", 6}})["ok"]);
    const json r = call("ui.pointer", {{"x", 0}, {"y", 0}, {"button", "right"}})["result"];
    EXPECT_TRUE(r["running"].is_null());
    EXPECT_EQ(call("drawing.inspect")["result"]["entityCount"], 1);
    EXPECT_EQ(call("ui.pointer", {{"x", "1"}, {"y", 2}})["error"], "missing x/y");
}

TEST_F(Dispatch, SetChangesOnlyTheGivenFieldsAndRefusesWrongTypes) {
    EXPECT_EQ(call("ui.set", {{"showToolbar", false}})["result"]["showToolbar"], false);
    EXPECT_FALSE(app.ui_state.show_toolbar);
    EXPECT_TRUE(app.ui_state.show_palettes);
    EXPECT_FALSE(call("ui.set", {{"showPalettes", "no"}})["ok"]);
    EXPECT_TRUE(app.ui_state.show_palettes);
    EXPECT_EQ(call("engine.commands")["result"].size(), engine::cmd::command_specs().size());
}

TEST_F(Dispatch, ResizeKeepsTheWindowWithinItsLimits) {
    const std::tuple<json, std::optional<std::pair<float, float>>> cases[] = {
        {{{"width", 1200}, {"height", 800}}, std::pair{1200.f, 800.f}},
        {{{"width", 10}, {"height", 10}}, std::pair{900.f, 560.f}},
        {{{"width", 1e9}, {"height", 2e4}}, std::pair{16384.f, 16384.f}},
        {{{"width", -5}, {"height", 800}}, std::nullopt},
        {{{"width", 0}, {"height", 800}}, std::nullopt},
        {{{"width", "800"}, {"height", 800}}, std::nullopt},
    };
    for (const auto& [params, asked] : cases) {
        window.size_asked.reset();
        const json r = call("ui.resize", params);
        EXPECT_EQ(r["ok"], asked.has_value()) << params.dump();
        EXPECT_EQ(window.size_asked, asked) << params.dump();
    }
}

TEST_F(Dispatch, QuitSetsBothCloseFlagsAndRepliesNull) {
    EXPECT_EQ(call("app.quit"), ok(nullptr));
    EXPECT_TRUE(app.quit_requested);
    EXPECT_TRUE(app.quit_confirmed);
    EXPECT_TRUE(window.closed);
}

TEST_F(Dispatch, ScreenshotIsHandedOnWithItsPath) {
    auto [request, pending] = ControlRequest::make("ui.screenshot", json{{"path", 4}});
    auto outcome = handle_request(app, window, request);
    ASSERT_TRUE(std::holds_alternative<ScreenshotPending>(outcome));
    EXPECT_EQ(std::get<ScreenshotPending>(outcome).path, std::nullopt);
}

TEST(Screenshot, FormatsByExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"a.PNG", "png"},
        {"a.apng", "png"},
        {"a.gif", "unsupported screenshot format"},
        {"a.xyz", "The file extension `.\"xyz\"` was not recognized as an image format"},
        {"a", "The image format could not be determined"},
        {"", "The image format could not be determined"},
    };
    for (const auto& [path, expected] : cases) {
        auto f = screenshot_format(path);
        EXPECT_EQ(f ? *f : f.error(), expected) << path;
    }
}

TEST(Screenshot, AFailedSaveLeavesTheOldFileAndALinkedTargetIsReplacedWhole) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qv_shot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    std::ofstream(dir / "old.png") << "precious";
    // Too few pixels for the size: nothing is written.
    EXPECT_EQ(save_screenshot(4, 8, pixels, (dir / "old.png").string(), 1)["error"], "bad image");
    std::ifstream in(dir / "old.png");
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "precious");

    fs::create_symlink("real.png", dir / "link.png");
    const json r = save_screenshot(4, 4, pixels, (dir / "link.png").string(), 2);
    EXPECT_TRUE(r["ok"]) << r.dump();
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_GT(fs::file_size(dir / "real.png"), 8u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvane::ui::control
