#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;

TEST(Session, TypedLineCommandDrawsSegmentsUntilEnter) {
    Session s = Session::empty();
    s.new_drawing(true);
    ASSERT_TRUE(s.script("line\n0,0\n10,0\n@0,5\n\n"));
    EXPECT_FALSE(s.running());
    auto inspected = s.execute("drawing.inspect", json::object());
    ASSERT_TRUE(inspected);
    ASSERT_EQ((*inspected)["entityCount"], 2);
    const json& second = (*inspected)["entities"][1];
    EXPECT_EQ(second["typeName"], "Line");
    EXPECT_EQ(second["b"], json({{"x", 10.0}, {"y", 5.0}, {"z", 0.0}}));
    EXPECT_TRUE(s.summary()["documents"][0]["dirty"]);
    EXPECT_EQ(s.history().front(), "Command: line");
}

TEST(Session, RefusedInputsAreEngineErrors) {
    Session s = Session::empty();
    EXPECT_EQ(s.execute("line", json{{"from", {0, 0}}, {"to", {1, 1}}}).error().message(), "No drawing is open.");
    s.new_drawing(true);
    const json bad[] = {json::object(), json{{"from", {0, 0}}}, json{{"from", {0, "x"}}, {"to", {1, 1}}},
                        json{{"points", {{0, 0}}}}, json::array()};
    for (const json& args : bad) EXPECT_FALSE(s.execute("line", args)) << args.dump();
    EXPECT_FALSE(s.execute("nosuch", json::object()));
    EXPECT_FALSE(s.command_line("nosuch"));
    EXPECT_EQ(s.history().back(), "Unknown command \"NOSUCH\". Press F1 for help.");
    ASSERT_TRUE(s.command_line("LINE"));
    EXPECT_FALSE(s.command_line("zero"));  // not a point; the command keeps waiting
    EXPECT_TRUE(s.running());
    s.cancel();
    EXPECT_FALSE(s.running());
    EXPECT_EQ(s.history().back(), "*Cancel*");
}

}  // namespace
}  // namespace quorvane::engine
