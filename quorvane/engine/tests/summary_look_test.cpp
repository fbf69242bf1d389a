#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/render_look.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;

TEST(Summary, DocumentsSelectionAndRunningCommand) {
    Session s = Session::empty();
    s.new_drawing(true);
    json j = s.summary();
    EXPECT_EQ(j["documents"][0],
              (json{{"active", true}, {"blockEditor", false}, {"dirty", false}, {"entities", 0}, {"index", 0},
                    {"path", nullptr}, {"revision", 1}, {"title", "Drawing1"}}));
    ASSERT_TRUE(s.execute("line", json{{"points", {{0, 0}, {1, 1}}}}));
    j = s.summary();
    EXPECT_EQ(j["documents"][0]["dirty"], true);
    EXPECT_EQ(j["documents"][0]["entities"], 1);
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.summary()["documents"][0]["dirty"], false);
    s.set_selection({doc::Handle{255}, doc::Handle{4096}});
    EXPECT_EQ(s.summary()["selection"], (json{"FF", "1000"}));
    ASSERT_TRUE(s.cmdline("LINE"));
    j = s.summary();
    EXPECT_EQ(j["running"], "line");
    EXPECT_EQ(j["prompt"], s.prompt_text());
}

TEST(RenderLook, ParamsGiveTableAndBackground) {
    const doc::Drawing d = doc::Drawing::bare();
    const color::Rgb dark{33, 40, 48}, white{255, 255, 255};
    auto look = RenderLook::from_params(d, json(nullptr));
    ASSERT_TRUE(look);
    EXPECT_EQ(look->plot_style, nullptr);
    EXPECT_EQ(look->background, dark);
    look = RenderLook::from_params(d, json{{"plot_style", "monochrome.ctb"}});
    ASSERT_TRUE(look);
    EXPECT_EQ(look->plot_style->name, "monochrome.ctb");
    EXPECT_EQ(look->background, white);
    look = RenderLook::from_params(d, json{{"plot_style", "monochrome.ctb"}, {"background", "dark"}});
    EXPECT_EQ(look->background, dark);
    look = RenderLook::from_params(d, json{{"plot_style", " NONE "}});
    EXPECT_EQ(look->plot_style->name, "None");
    EXPECT_EQ(look->plot_style->styles.size(), 255u);
    EXPECT_EQ(look->background, dark);
    EXPECT_EQ(RenderLook::from_params(d, json{{"background", "Paper"}})->background, white);
    EXPECT_EQ(RenderLook::from_params(d, json{{"background", "#0a0B0c"}})->background, (color::Rgb{10, 11, 12}));

    const std::pair<json, std::string> errors[] = {
        {json{{"plot_style", 3}}, "`plot_style` must be a string"},
        {json{{"background", "blue"}},
         "unknown background `blue`: use \"dark\" (the default without a plot style), \"white\" (the default with "
         "one), \"paper\" or \"#rrggbb\""},
        {json{{"plot_style", std::string(60, 'x')}},
         "unknown plot style table `" + std::string(40, 'x') +
             "`: use none or one of default.ctb, monochrome.ctb, grayscale.ctb, default.stb, monochrome.stb"},
    };
    for (const auto& [params, text] : errors) EXPECT_EQ(RenderLook::from_params(d, params).error(), text);
}

}  // namespace
}  // namespace quorvane::engine
