#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "quorvane/engine/keyboard.hpp"
#include "quorvane/engine/prompt.hpp"

namespace quorvane::engine {
namespace {

TEST(Prompt, RendersKeywordsAndDefaults) {
    const Accept point{.point = true};
    Prompt verbatim = Prompt::make("\r\nPick a thing \r\n", point).kw({"A"});
    verbatim.verbatim = true;
    const std::pair<Prompt, std::string> cases[] = {
        {Prompt::make("Specify next point", point).kw({"Undo", "Close"}), "Specify next point or [Undo/Close]:"},
        {Prompt::make("Enter an option", point).kw({"Yes", "No"}).dflt("Yes"), "Enter an option [Yes/No] <Yes>:"},
        {Prompt::make("Keep it?", point).kw({"Yes", "No"}), "Keep it? [Yes/No]:"},
        {Prompt::make("", point).kw({"A", "B"}), "[A/B]:"},
        {Prompt::make("Specify radius", point).dflt("2.5"), "Specify radius <2.5>:"},
        {Prompt::make("Specify first point", point), "Specify first point:"},
        {verbatim, "Pick a thing "},
    };
    for (const auto& [p, text] : cases) EXPECT_EQ(p.display(), text);
    // A second keyword list replaces the first.
    EXPECT_EQ(Prompt::make("X", point).kw({"A"}).kw({"B"}).keywords, std::vector<std::string>{"B"});
}

TEST(Prompt, MatchesKeywordsByAbbreviationAndPrefix) {
    struct Case {
        std::vector<std::string> keywords;
        std::string typed;
        std::optional<std::string> match;
    };
    const Case cases[] = {
        {{"Undo", "Close"}, "  UNDO ", "Undo"},
        {{"Undo"}, "u", "Undo"},
        {{"Undo"}, "und", "Undo"},
        {{"Close", "Copy"}, "c", "Close"},
        {{"Close", "Copy"}, "co", "Copy"},
        {{"Close", "CLear"}, "cl", "CLear"},
        {{"LType"}, "lt", "LType"},
        {{"LType"}, "lty", "LType"},
        {{"LType"}, "l", std::nullopt},
        {{"eXit"}, "x", "eXit"},
        {{"eXit"}, "ex", "eXit"},
        {{"eXit"}, "e", std::nullopt},
        {{"Undo"}, "", std::nullopt},
        {{}, "u", std::nullopt},
        // Greek layout: theta sits on the u key; capitals as caps lock types them.
        {{"Undo"}, "θ", "Undo"},
        {{"Undo"}, "ΘΝΔΟ", "Undo"},
        // An accented Latin letter has no Greek-layout spelling: plain lower-casing applies.
        {{"Éa"}, "éa", std::nullopt},
    };
    for (const auto& c : cases) {
        const Prompt p = Prompt::make("Q", Accept{.point = true}).kw(c.keywords);
        EXPECT_EQ(p.match_keyword(c.typed), c.match) << c.typed;
    }
}

TEST(Keyboard, MapsTheGreekLayoutToLatinKeys) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"λινε", "line"},
        {"ΛΙΝΕ", "line"},
        {"λίνε", "line"},
        {"λι\u0301νε", "line"},         // a combining acute after a Greek letter
        {"λι\u0301\u0301νε", std::nullopt},  // but only once
        {"l\u0301ine", std::nullopt},   // never after a Latin letter
        {"line", std::nullopt},         // no Greek letter at all
        {"λ;", "lq"},
        {"ς", "w"},
        {"λé", std::nullopt},           // a character the layout cannot type
    };
    for (const auto& [typed, latin] : cases) EXPECT_EQ(keyboard::latin_keys(typed), latin) << typed;
}

TEST(Accept, JsonHasTheFiveFlagsInOrder) {
    EXPECT_EQ((Accept{.point = true, .enter = true}.to_json().dump()),
              R"({"point":true,"number":false,"text":false,"select":false,"enter":true})");
}

}  // namespace
}  // namespace quorvane::engine
