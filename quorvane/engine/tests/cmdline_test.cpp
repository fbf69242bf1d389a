#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/run/cmdline.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;

Session with_drawing() {
    Session s = Session::empty();
    s.new_drawing(true);
    return s;
}

std::vector<std::string> tokens(std::string_view text) {
    std::vector<std::string> out;
    std::optional<std::string_view> rest = text;
    while (rest) {
        const auto cut = cmdline::next_token(*rest);
        out.emplace_back(cut.token);
        rest = cut.rest;
    }
    return out;
}

TEST(Cmdline, CutsTokens) {
    using V = std::vector<std::string>;
    const std::pair<std::string, V> cases[] = {
        {"LINE 0,0 10,10", V{"LINE", "0,0", "10,10"}},
        {"LINE ", V{"LINE", ""}},
        {"a  b", V{"a", "", "b"}},
        {"a\tb", V{"a", "b"}},
        {"   ", V{"", "", "", ""}},
        {R"t((princ ")") x)t", V{R"t((princ ")"))t", "x"}},
        {"(setq a 1)(setq b 2)", V{"(setq a 1)", "(setq b 2)"}},
        {"(setq a (1 2)", V{"(setq a (1 2)"}},
        {R"t((princ "\"(") y)t", V{R"t((princ "\"("))t", "y"}},
        {"!(getvar x) z", V{"!(getvar x)", "z"}},
        {R"("a b")", V{R"("a)", R"(b")"}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(tokens(text), want) << text;
    EXPECT_TRUE(cmdline::is_lisp("(+ 1 2)"));
    EXPECT_TRUE(cmdline::is_lisp("!a"));
    EXPECT_FALSE(cmdline::is_lisp("!"));
}

TEST(Cmdline, TypedLineDrawsOneSegment) {
    Session s = with_drawing();
    ASSERT_TRUE(s.cmdline("LINE 0,0 10,10"));
    EXPECT_EQ(s.history().front(), "Command: LINE");
    EXPECT_EQ(s.prompt_text(), "LINE Specify next point or [Undo]:");
    ASSERT_TRUE(s.cmdline(""));
    EXPECT_FALSE(s.running());
    const auto& model = s.active()->drawing->model;
    ASSERT_EQ(model.len(), 1u);
    EXPECT_EQ(model.begin()->kind, doc::EntityKind{doc::Line({0, 0, 0}, {10, 10, 0})});
    ASSERT_EQ(s.active()->undo.size(), 1u);
    EXPECT_EQ(s.active()->undo.back().label, "Line");
}

TEST(Cmdline, PromptsOfLine) {
    Session s = with_drawing();
    ASSERT_TRUE(s.cmdline("line"));
    EXPECT_EQ(s.current_prompt()->display(), "Specify first point:");
    ASSERT_TRUE(s.cmdline("0,0 5,0 5,5"));
    EXPECT_EQ(s.current_prompt()->display(), "Specify next point or [Undo/Close]:");
    ASSERT_TRUE(s.cmdline("c"));
    EXPECT_FALSE(s.running());
    EXPECT_EQ(s.active()->drawing->model.len(), 3u);
}

TEST(Cmdline, ATypedLineStopsWhenItsCommandEndsAScriptLineGoesOn) {
    Session typed = with_drawing();
    ASSERT_TRUE(typed.cmdline("LINE 0,0 10,10  LINE 1,1 2,2 "));
    EXPECT_FALSE(typed.running());
    EXPECT_EQ(typed.active()->drawing->model.len(), 1u);
    Session script = with_drawing();
    ASSERT_TRUE(script.script("LINE 0,0 10,10  LINE 1,1 2,2 \n"));
    EXPECT_EQ(script.active()->drawing->model.len(), 2u);
}

TEST(Cmdline, AJsonObjectAfterACommandWord) {
    Session s = with_drawing();
    ASSERT_TRUE(s.cmdline(R"(l {"from": [0, 0], "to": [3, 4]})"));
    EXPECT_EQ(s.active()->drawing->model.len(), 1u);
    EXPECT_EQ(json::parse(s.history().back())["handles"].size(), 1u);
    auto bad = s.cmdline(R"(LINE {"from": )");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind(), EngineError::Kind::InvalidParams);
    EXPECT_EQ(bad.error().command(), "LINE");
}

TEST(Cmdline, LispFormsAreRecognisedAndRefusedWithoutEndingAScriptLine) {
    Session s = with_drawing();
    ASSERT_TRUE(s.script("(setq a 1) line 0,0 1,0 \n"));
    EXPECT_EQ(s.history().front(), "; error: LISP is not available in this build");
    EXPECT_EQ(s.active()->drawing->model.len(), 1u);
}

TEST(Cmdline, EnterRepeatsTheLastCommandAndDistancesFollowTheCursor) {
    Session s = with_drawing();
    ASSERT_TRUE(s.cmdline("line 0,0 @3,4 "));
    ASSERT_TRUE(s.cmdline(""));
    EXPECT_EQ(s.running(), "LINE");
    ASSERT_TRUE(s.cmdline("1,1"));
    s.cursor = {1, 11};
    ASSERT_TRUE(s.cmdline("5"));
    ASSERT_TRUE(s.cmdline(""));
    const auto& model = s.active()->drawing->model;
    ASSERT_EQ(model.len(), 2u);
    EXPECT_EQ((++model.begin())->kind, doc::EntityKind{doc::Line({1, 1, 0}, {1, 6, 0})});
    EXPECT_EQ(s.recent_commands(8), std::vector<std::string>{"line"});
}

TEST(Cmdline, TypedPointFormsAtLinePrompts) {
    Session s = with_drawing();
    // absolute, relative, polar (angles in degrees), and world
    ASSERT_TRUE(s.cmdline("line 1,1 @2,0 @3<90 *0,0 "));
    std::vector<doc::EntityKind> got;
    for (const doc::Entity& e : s.active()->drawing->model) got.push_back(e.kind);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], doc::EntityKind{doc::Line({1, 1, 0}, {3, 1, 0})});
    const auto& polar = std::get<doc::Line>(got[1]);
    EXPECT_NEAR(polar.b.x, 3, 1e-12);
    EXPECT_NEAR(polar.b.y, 4, 1e-12);
    EXPECT_EQ(std::get<doc::Line>(got[2]).b, (geom::Vec3{0, 0, 0}));
}

TEST(Script, DrivesDrawingUndoAndRedoAndStopsAtTheFirstError) {
    Session s = with_drawing();
    const std::string text =
        "; a frame and a diagonal\r\n"
        "line 0,0 10,0 10,10\n"
        "\n"
        "   ; indented comment\n"
        "line 0,0 10,10 \n"
        "circle {\"center\": [5, 5], \"radius\": 2}\n"
        "u\n"
        "u\n"
        "redo\t\n"
        "nosuch\n"
        "line 20,20 30,30 \n";
    auto r = s.script(text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "unknown command `nosuch`");
    json entities = json::array();
    for (const doc::Entity& e : s.active()->drawing->model) {
        json v = record::to_value(e.kind);
        entities.push_back(v);
    }
    const json expected = json::parse(R"([
        {"type": "line", "a": {"x": 0, "y": 0, "z": 0}, "b": {"x": 10, "y": 0, "z": 0}},
        {"type": "line", "a": {"x": 10, "y": 0, "z": 0}, "b": {"x": 10, "y": 10, "z": 0}},
        {"type": "line", "a": {"x": 0, "y": 0, "z": 0}, "b": {"x": 10, "y": 10, "z": 0}}
    ])");
    EXPECT_EQ(entities, expected);
    EXPECT_EQ(s.active()->redo.size(), 1u);  // the circle, still undone
    // A script cannot start a script, and the mark is cleared after an error.
    EXPECT_TRUE(s.script("line 1,1 2,2 \n"));
}

TEST(Script, CutsLines) {
    EXPECT_EQ(Session::script_lines("a \t\r\n   \n\nb\n"), (std::vector<std::string>{"a ", "   ", "", "b"}));
}

}  // namespace
}  // namespace quorvane::engine
