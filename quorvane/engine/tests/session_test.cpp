#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "quorvane/doc/doc_error.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;

TEST(EngineError, DisplayTexts) {
    const std::pair<EngineError, std::string> cases[] = {
        {EngineError::no_active_document(), "no active document"},
        {EngineError::not_available("qselect", "no drawing open"),
         "command `qselect` is not available right now: no drawing open"},
        {EngineError::invalid_params("line", "bad"), "invalid parameters for `line`: bad"},
        {EngineError::text("Quorvane could not"), "Tirvano could not"},
        {EngineError::unknown_command("Quorvane"), "unknown command `Quorvane`"},
        {EngineError::internal("line", "boom"), "internal error in `line` (the drawing was kept as it was): boom"},
    };
    for (const auto& [e, text] : cases) EXPECT_EQ(e.message(), text);
}

TEST(Session, EmptySessionHasNeutralValues) {
    Session s = Session::empty();
    EXPECT_EQ(s.doc_mut().error().message(), "no active document");
    EXPECT_EQ(s.state_mut().error().message(), "no active document");
    EXPECT_TRUE(s.selection().empty());
    EXPECT_EQ(s.space(), doc::Space::model());
    EXPECT_DOUBLE_EQ(s.pixel_size(), 10.0 / 800.0);
    EXPECT_EQ(s.prompt_text(), "Command:");
}

TEST(Session, HistoryIsCutByAThousandPastFiveThousandLines) {
    Session s = Session::empty();
    for (int i = 1; i <= 5001; ++i) s.echo(std::to_string(i));
    ASSERT_EQ(s.history().size(), 4001u);
    EXPECT_EQ(s.history().front(), "1001");
    EXPECT_EQ(s.history().back(), "5001");
    s.echo("Quorvane says hello");
    EXPECT_EQ(s.history().back(), "Tirvano says hello");
}

TEST(Session, SetSelectionKeepsFirstOccurrences) {
    Session s = Session::empty();
    s.new_drawing(true);
    const doc::Handle a{1}, b{2}, c{3};
    s.set_selection({a, b, a, c, b});
    EXPECT_EQ(s.selection(), (std::vector{a, b, c}));
}

TEST(Session, NewEntitiesTakeTheCurrentPropertiesOfTheHeader) {
    using doc::HVal;
    struct Case {
        std::vector<std::pair<std::string, HVal>> header;
        doc::EntityKind kind;
        std::function<void(const doc::Common&)> check;
    };
    const doc::Line line{{0, 0, 0}, {1, 1, 0}};
    const Case cases[] = {
        {{{"CECOLOR", HVal::integer(0)}}, line, [](auto& c) { EXPECT_EQ(c.color, color::Color::by_block()); }},
        {{{"CECOLOR", HVal::integer(256)}}, line, [](auto& c) { EXPECT_EQ(c.color, color::Color::by_layer()); }},
        {{{"CECOLOR", HVal::str("BYLAYER")}}, line, [](auto& c) { EXPECT_EQ(c.color, color::Color::by_layer()); }},
        {{{"CECOLOR", HVal::integer(7)}, {"CECOLOR_RGB", HVal::integer(0xFF8000)}},
         line,
         [](auto& c) { EXPECT_EQ(c.color, color::Color::true_color(255, 128, 0)); }},
        {{{"CELWEIGHT", HVal::integer(211)}}, line, [](auto& c) { EXPECT_EQ(c.lineweight, doc::Lineweight::mm100(211)); }},
        {{{"CELWEIGHT", HVal::integer(212)}}, line, [](auto& c) { EXPECT_EQ(c.lineweight, doc::Lineweight::ByLayer); }},
        {{{"CELWEIGHT", HVal::integer(-3)}}, line, [](auto& c) { EXPECT_EQ(c.lineweight, doc::Lineweight::Default); }},
        {{{"CELTSCALE", HVal::str("2.5 ")}}, line, [](auto& c) { EXPECT_EQ(c.ltscale, 2.5); }},
        {{{"CELTSCALE", HVal::str("big")}}, line, [](auto& c) { EXPECT_EQ(c.ltscale, 1.0); }},
        {{{"THICKNESS", HVal::integer(3)}}, doc::Circle{{0, 0, 0}, 1}, [](auto& c) { EXPECT_EQ(c.thickness, 3.0); }},
        {{{"THICKNESS", HVal::integer(3)}}, doc::Text{}, [](auto& c) { EXPECT_EQ(c.thickness, 0.0); }},
        {{{"CLAYER", HVal::str("Walls")}}, line, [](auto& c) { EXPECT_EQ(c.layer, "Walls"); }},
    };
    for (const auto& c : cases) {
        Session s = Session::empty();
        s.new_drawing(true);
        for (const auto& [name, value] : c.header) (*s.doc_mut())->header.set(name, value);
        auto h = s.add_entity(c.kind);
        ASSERT_TRUE(h);
        c.check(s.active()->drawing->entity(*h)->common);
    }
}

TEST(Session, ChangingASharedDrawingLeavesTheOtherHolderAlone) {
    Session s = Session::empty();
    s.new_drawing(true);
    const auto kept = s.active()->drawing;
    ASSERT_TRUE(s.add_entity(doc::Line{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_NE(s.active()->drawing, kept);
    EXPECT_EQ(kept->model.len(), 0u);
    EXPECT_EQ(s.active()->drawing->model.len(), 1u);
    // Unshared now, a second change goes into the same drawing.
    const auto* now = s.active()->drawing.get();
    ASSERT_TRUE(s.add_entity(doc::Line{{0, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(s.active()->drawing.get(), now);
}

TEST(Settings, JsonHasItsSixtyOneKeysInOrder) {
    const auto j = Settings{}.to_json();
    ASSERT_EQ(j.size(), 61u);
    EXPECT_EQ(j.begin().key(), "osmode");
    EXPECT_EQ((--j.end()).key(), "attreq");
    EXPECT_EQ(j["polarang"].dump(), "1.5707963267948966");
    EXPECT_EQ(j["isoplane"], "left");
    EXPECT_EQ(j["maxarray"], 100000);
    EXPECT_TRUE(j["polaraddang"].empty());
}

}  // namespace
}  // namespace quorvane::engine
