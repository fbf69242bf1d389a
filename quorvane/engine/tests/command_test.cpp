#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;

Session with_drawing() {
    Session s = Session::empty();
    s.new_drawing(true);
    return s;
}

std::size_t count(const Session& s) { return static_cast<std::size_t>(s.active()->drawing->model.len()); }

TEST(Registry, FindsByIdAndResolvesAliases) {
    ASSERT_NE(cmd::find_command("LINE"), nullptr);
    EXPECT_EQ(cmd::find_command("Line")->id, "line");
    EXPECT_EQ(cmd::find_command(" line"), nullptr);
    EXPECT_EQ(cmd::resolve_alias("L"), "line");
    EXPECT_EQ(cmd::resolve_alias("XYZ"), "xyz");
    cmd::set_user_aliases({{"l", "circle"}, {"line", "circle"}});
    EXPECT_EQ(cmd::resolve_alias("L"), "circle");
    EXPECT_EQ(cmd::resolve_alias("line"), "line");  // an id wins over any alias
    cmd::set_user_aliases({});
}

TEST(Registry, InfoReportsAvailability) {
    Session s = Session::empty();
    const json off = json::parse(cmd::find_command("line")->info(s).dump());
    EXPECT_FALSE(off["enabled"]);
    EXPECT_EQ(off["disabledReason"], "no drawing open");
    s.new_drawing(true);
    const auto on = cmd::find_command("line")->info(s);
    EXPECT_TRUE(on["enabled"]);
    EXPECT_FALSE(on.contains("disabledReason"));
    EXPECT_EQ(on.begin().key(), "id");
    EXPECT_TRUE(on["interactive"]);
}

TEST(Execute, OneUndoStepPerChangingCommand) {
    Session s = with_drawing();
    const std::uint64_t revision = s.active()->revision;
    ASSERT_TRUE(s.execute("LINE", json{{"from", {0, 0}}, {"to", {1, 1}}}));
    ASSERT_EQ(s.active()->undo.size(), 1u);
    EXPECT_EQ(s.active()->undo.back().label, "Line");
    EXPECT_EQ(s.active()->revision, revision + 1);
    // A refused argument changes nothing and records nothing.
    EXPECT_FALSE(s.execute("line", json{{"from", {0, 0}}}));
    EXPECT_EQ(s.active()->undo.size(), 1u);
    EXPECT_EQ(s.execute("nosuch", json{}).error().message(), "unknown command `nosuch`");
    Session none = Session::empty();
    EXPECT_EQ(none.execute("line", json{}).error().message(),
              "command `line` is not available right now: no drawing open");
    EXPECT_TRUE(none.execute("new", json{}));
}

TEST(Execute, RefusesNonFiniteResultsAndPutsTheDrawingBack) {
    Session s = with_drawing();
    ASSERT_TRUE(s.execute("line", json{{"from", {0, 0}}, {"to", {1, 1}}}));
    const auto before = s.active()->drawing;
    const double huge = std::numeric_limits<double>::max();
    // Radius and centre are finite, but the circle's extent overflows to infinity.
    auto r = s.execute("circle", json{{"center", {huge, 0}}, {"radius", huge}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), EngineError::Kind::InvalidParams);
    EXPECT_NE(r.error().message().find("would get infinite or undefined coordinates. Nothing was changed"),
              std::string::npos);
    EXPECT_NE(r.error().message().find("object "), std::string::npos);
    EXPECT_EQ(s.active()->drawing, before);
    EXPECT_EQ(s.active()->undo.size(), 1u);
}

TEST(Undo, UndoAndRedoThroughCommandsAndTheTwoThousandCap) {
    Session s = with_drawing();
    for (int i = 0; i < 2001; ++i) ASSERT_TRUE(s.execute("line", json{{"from", {0, 0}}, {"to", {i + 1, 0}}}));
    EXPECT_EQ(s.active()->undo.size(), 2000u);
    auto all = s.execute("undo", json{{"count", 2001}});
    ASSERT_TRUE(all);
    EXPECT_EQ((*all)["undone"].size(), 2000u);
    EXPECT_EQ(count(s), 1u);  // the oldest step could not be taken back
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(count(s), 2u);
    EXPECT_EQ(*s.undo(), std::optional<std::string>("Line"));
    EXPECT_EQ(count(s), 1u);
}

// A prompt-driven command that draws a line on its first answer and faults on
// its second, or faults in its prompt when asked to.
struct Faulty final : Interactive {
    static inline bool fault_in_prompt = false;
    int answers = 0;
    std::string name() const override { return "FAULTY"; }
    Prompt prompt(const Session&) override {
        if (fault_in_prompt && answers > 0) throw std::runtime_error("prompt broke");
        return Prompt::make("Answer", Accept{.point = true, .text = true, .enter = true});
    }
    StepResult input(Session& s, Input) override {
        if (++answers == 1) {
            auto h = s.add_entity(doc::Line{{0, 0, 0}, {5, 5, 0}});
            if (!h) return std::unexpected(h.error());
            return Step::Continue;
        }
        throw std::runtime_error("input broke");
    }
};

std::expected<std::unique_ptr<Interactive>, EngineError> make_faulty(const Session&) {
    return std::make_unique<Faulty>();
}

std::expected<std::unique_ptr<Interactive>, EngineError> make_broken(const Session&) {
    throw std::runtime_error("cannot build");
}

TEST(Guard, AFaultInInputEndsTheCommandWithTheDrawingRestored) {
    Session s = with_drawing();
    const auto before = s.active()->drawing;
    Faulty::fault_in_prompt = false;
    ASSERT_TRUE(s.start_interactive("faulty", make_faulty));
    ASSERT_TRUE(s.cmdline("1,1"));
    EXPECT_EQ(count(s), 1u);
    auto r = s.cmdline("2,2");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), EngineError::Kind::Internal);
    EXPECT_EQ(s.history().back(), "Internal error in faulty: input broke");
    EXPECT_EQ(s.active()->drawing, before);
    EXPECT_FALSE(s.running());
    EXPECT_TRUE(s.active()->undo.empty());
    ASSERT_TRUE(s.cmdline("line"));  // the next command starts normally
    EXPECT_EQ(s.running(), "LINE");
}

TEST(Guard, AFaultInThePromptLeavesTheFailurePromptUntilTheNextAnswer) {
    Session s = with_drawing();
    const auto before = s.active()->drawing;
    Faulty::fault_in_prompt = true;
    ASSERT_TRUE(s.start_interactive("faulty", make_faulty));
    ASSERT_TRUE(s.cmdline("1,1"));
    EXPECT_EQ(s.current_prompt()->display(), "Internal error; press Enter to end the command:");
    auto r = s.enter();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().detail(), "panic in prompt");
    EXPECT_EQ(s.active()->drawing, before);
    Faulty::fault_in_prompt = false;
    // A constructor that faults starts nothing.
    auto broken = s.start_interactive("broken", make_broken);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().message(), "internal error in `broken` (the drawing was kept as it was): cannot build");
    EXPECT_FALSE(s.running());
}

// A command keeps the document it started on: when another document became
// active meanwhile, its end, its undo step and a fault's restore touch only its own.
TEST(Guard, ACommandActsOnlyOnTheDocumentItStartedOn) {
    Session s = with_drawing();
    s.new_drawing(true);
    s.new_drawing(true);
    ASSERT_TRUE(s.set_active(0));
    ASSERT_TRUE(s.cmdline("line 0,0 1,0"));
    const std::uint64_t first = s.active()->uid;
    ASSERT_TRUE(s.set_active(1));
    const auto other = s.active()->drawing;
    ASSERT_TRUE(s.enter());
    EXPECT_TRUE(s.active()->undo.empty());
    EXPECT_EQ(s.active()->drawing, other);
    EXPECT_EQ(s.document(first)->undo.size(), 1u);

    Faulty::fault_in_prompt = false;
    const auto before = s.active()->drawing;
    ASSERT_TRUE(s.start_interactive("faulty", make_faulty));
    const std::uint64_t started = s.active()->uid;
    ASSERT_TRUE(s.cmdline("1,1"));
    ASSERT_TRUE(s.set_active(2));
    const auto third = s.active()->drawing;
    EXPECT_FALSE(s.cmdline("2,2"));
    EXPECT_EQ(s.document(started)->drawing, before);
    EXPECT_EQ(s.active()->drawing, third);
}

TEST(Start, FindsCommandsThroughPrefixesAliasesAndLayouts) {
    const char* words[] = {"line", "  LINE ", "_line", ".line", "._line", "-line", "l", "λινε", "ΛΙΝΕ"};
    for (const char* w : words) {
        Session s = with_drawing();
        ASSERT_TRUE(s.start(w)) << w;
        EXPECT_EQ(s.running(), "LINE") << w;
        EXPECT_EQ(s.history().back(), "Command: LINE") << w;
    }
    for (const char* w : {"", "   ", "nosuch", "-osmode", "_nosuch"}) {
        Session s = with_drawing();
        auto r = s.start(w);
        ASSERT_FALSE(r) << w;
        EXPECT_EQ(r.error().kind(), EngineError::Kind::UnknownCommand) << w;
    }
}

TEST(Start, SystemVariableNamesOpenSetvar) {
    Session s = with_drawing();
    ASSERT_TRUE(s.start("osmode"));
    EXPECT_EQ(s.running(), "SETVAR");
    EXPECT_EQ(s.current_prompt()->display(), "Enter new value for OSMODE <4133>:");
    ASSERT_TRUE(s.cmdline("37"));
    EXPECT_EQ(s.settings.osmode, 37u);
    ASSERT_TRUE(s.cmdline("undoctl"));
    EXPECT_EQ(s.history().back(), "UNDOCTL = 53 (read only)");
    EXPECT_FALSE(s.running());
}

TEST(Start, TransparentCommandsSuspendTheRunningOne) {
    Session s = with_drawing();
    ASSERT_TRUE(s.cmdline("line"));
    ASSERT_TRUE(s.cmdline("0,0"));
    ASSERT_TRUE(s.cmdline("'zoom"));
    EXPECT_EQ(s.history().back(), ">>ZOOM");
    EXPECT_EQ(s.prompt_text(), ">>ZOOM Enter a scale factor or [Previous]:");
    ASSERT_TRUE(s.cmdline("'zoom"));
    EXPECT_EQ(s.history().back(), "A transparent command is already in progress.");
    ASSERT_TRUE(s.cmdline("2"));
    EXPECT_EQ(s.history().back(), "Resuming LINE command.");
    EXPECT_EQ(s.active()->view().height, 297.0 / 2);
    EXPECT_EQ(s.prompt_text(), "LINE Specify next point or [Undo]:");
    // U inside LINE takes back the point instead of starting a command.
    const auto serial = s.command_serial;
    ASSERT_TRUE(s.cmdline("u"));
    EXPECT_EQ(s.running(), "LINE");
    EXPECT_EQ(s.command_serial, serial);
    EXPECT_EQ(s.prompt_text(), "LINE Specify first point:");
    // Starting another command cancels LINE first.
    ASSERT_TRUE(s.start("zoom"));
    const auto& h = s.history();
    EXPECT_EQ(h[h.size() - 2], "*Cancel*");
    EXPECT_EQ(h.back(), "Command: ZOOM");
}

}  // namespace
}  // namespace quorvane::engine
