#include <gtest/gtest.h>

#include "quorvane/ui/prefs.hpp"
#include "quorvane/ui/ui_state.hpp"

namespace quorvane::ui {
namespace {

using nlohmann::json;

TEST(UiStateJson, DefaultsWriteTwentySevenSortedKeys) {
    const json out = UiState{}.to_json();
    ASSERT_EQ(out.size(), 27u);
    EXPECT_EQ(out.begin().key(), "animations");
    EXPECT_TRUE(out["dialog"].is_null());
    EXPECT_TRUE(out["lastLispDir"].is_null());
    EXPECT_TRUE(out["lastPgpDir"].is_null());
    EXPECT_EQ(out["theme"], "dark");
    EXPECT_EQ(out["animations"], "system");
    EXPECT_EQ(out["saveFormat"], "dxf");
    EXPECT_EQ(out["saveVersion"], "2018");
    EXPECT_EQ(out["docking"]["version"], 2);
    EXPECT_EQ(UiState::from_json(json::object()), UiState{});
    EXPECT_EQ(UiState::from_json(out), UiState{});
}

TEST(UiStateJson, ReadsTakeExactValuesOnly) {
    struct Case {
        json object;
        bool reads;
    };
    const Case cases[] = {
        {{{"theme", "Dark"}}, false},        {{{"theme", "light"}}, true},
        {{{"historyLines", 3.0}}, false},    {{{"historyLines", -1}}, false},
        {{{"historyLines", 40}}, true},      {{{"dialog", nullptr}}, true},
        {{{"dialog", "layers"}}, true},      {{{"docking", 5}}, false},
        {{{"interfaceLanguage", "EN"}}, false}, {{{"interfaceLanguage", "pt-BR"}}, true},
        {{{"collapsedGroups", {"a", 1}}}, false}, {{{"shortcuts", {{"Ctrl+K", 3}}}}, false},
        {{{"unknownKey", 1}}, true},         {{{"showStatusBar", "no"}}, false},
    };
    for (const auto& c : cases) {
        auto r = UiState::from_json(c.object);
        EXPECT_EQ(r.has_value(), c.reads) << c.object.dump();
    }
    EXPECT_EQ(UiState::from_json(json{{"dialog", "layers"}})->dialog, "layers");
    EXPECT_FALSE(UiState::from_json(json::array()));
}

TEST(UiStateJson, RecentFilesKeepNineWithoutRepeats) {
    UiState s;
    for (int i = 0; i < 10; ++i) s.note_recent("f" + std::to_string(i));
    s.note_recent("f5");
    ASSERT_EQ(s.recent_files.size(), 9u);
    EXPECT_EQ(s.recent_files.front(), "f5");
    EXPECT_EQ(std::count(s.recent_files.begin(), s.recent_files.end(), "f5"), 1);
    EXPECT_EQ(s.recent_files.back(), "f1");
}

struct PrefsFixture {
    UiState state;
    QuickCalcPrefs calc;
    SpaceMouseSettings mouse;
    void load(const std::string& text) { load_prefs({state, calc, mouse}, text); }
};

TEST(Preferences, KeysApplyOneByOne) {
    struct Case {
        const char* text;
        std::function<bool(const PrefsFixture&)> holds;
    };
    const Case cases[] = {
        {R"({"theme":"  LIGHT "})", [](const auto& f) { return f.state.theme == "light"; }},
        {R"({"theme":3})", [](const auto& f) { return f.state.theme == "dark"; }},
        {R"({"interfaceLanguage":"EN"})", [](const auto& f) { return f.state.interface_language == "auto"; }},
        {R"({"interfaceLanguage":"pt-BR"})", [](const auto& f) { return f.state.interface_language == "pt-BR"; }},
        {R"({"saveVersion":"r2013"})", [](const auto& f) { return f.state.save_version == "2013"; }},
        {R"({"saveVersion":"ac1027"})", [](const auto& f) { return f.state.save_version == "2013"; }},
        {R"({"saveVersion":"2019"})", [](const auto& f) { return f.state.save_version == "2018"; }},
        {R"({"saveFormat":"..Dwg"})", [](const auto& f) { return f.state.save_format == "dwg"; }},
        {R"({"animations":" OFF"})", [](const auto& f) { return f.state.animations == "off"; }},
        {R"({"recentFiles":["","a",3,"b","c","d","e","f","g","h","i","j"]})",
         [](const auto& f) { return f.state.recent_files == std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i"}; }},
        {R"({"recentFiles":"a"})", [](const auto& f) { return f.state.recent_files.empty(); }},
        {R"({"lispDir":""})", [](const auto& f) { return !f.state.last_lisp_dir; }},
        {R"({"lispDir":"/l","lastPgpDir":"/p"})", [](const auto& f) { return f.state.last_lisp_dir == "/l" && f.state.last_pgp_dir == "/p"; }},
        {R"({"spacemouse":{"panSpeed":5}})", [](const auto& f) { return f.mouse == SpaceMouseSettings{}; }},
        {R"({"spacemouse":{"panSpeed":2,"enabled":false}})", [](const auto& f) { return f.mouse.pan_speed == 2 && !f.mouse.enabled; }},
        {R"({"theme":"light","saveFormat":"pdf"})", [](const auto& f) { return f.state.theme == "light" && f.state.save_format == "dxf"; }},
        {"not json", [](const auto& f) { return f.state == UiState{}; }},
        {"[1]", [](const auto& f) { return f.state == UiState{}; }},
    };
    for (const auto& c : cases) {
        PrefsFixture f;
        f.load(c.text);
        EXPECT_TRUE(c.holds(f)) << c.text;
    }
}

TEST(Preferences, WrittenTextIsCompactAndSorted) {
    const std::string defaults = prefs_json(UiState{}, QuickCalcPrefs{}, SpaceMouseSettings{});
    const json d = json::parse(defaults);
    std::vector<std::string> keys;
    for (const auto& [k, v] : d.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"animations", "interfaceLanguage", "quickcalc", "saveFormat", "saveVersion", "theme"}));
    EXPECT_EQ(defaults.find(' '), std::string::npos);

    PrefsFixture f;
    f.state.recent_files = {"/a.dxf"};
    f.state.last_lisp_dir = "";
    f.state.shortcuts = {{"Ctrl+L", "line"}};
    f.mouse.reverse_zoom = true;
    const json written = json::parse(prefs_json(f.state, f.calc, f.mouse));
    for (const char* key : {"recentFiles", "lispDir", "shortcuts", "spacemouse"}) EXPECT_TRUE(written.contains(key)) << key;
    EXPECT_FALSE(written.contains("lastPgpDir"));
    PrefsFixture back;
    back.load(written.dump());
    EXPECT_EQ(back.state.recent_files, f.state.recent_files);
    EXPECT_EQ(back.state.shortcuts, f.state.shortcuts);
    EXPECT_TRUE(back.mouse.reverse_zoom);
}

TEST(Preferences, SaveFormatWordsAndSuggestedNames) {
    EXPECT_EQ(parse_save_format(" .DWG "), SaveFormat::Dwg);
    EXPECT_EQ(parse_save_format("..Dxf"), SaveFormat::Dxf);
    EXPECT_EQ(parse_save_format("pdf"), std::nullopt);
    struct Case {
        SaveFormat format;
        std::optional<std::string_view> title;
        const char* name;
    };
    const Case cases[] = {
        {SaveFormat::Dwg, std::nullopt, "Drawing.dwg"}, {SaveFormat::Dwg, "  ", "Drawing.dwg"},
        {SaveFormat::Dwg, "plan.DXF", "plan.dwg"},     {SaveFormat::Dxf, "plan", "plan.dxf"},
        {SaveFormat::Dxf, "plan.rev", "plan.rev"},     {SaveFormat::Dwg, "plan.rev", "plan.rev"},
        {SaveFormat::Dxf, ".hidden", ".hidden.dxf"},   {SaveFormat::Dxf, "site.plan.dwt", "site.plan.dxf"},
    };
    for (const auto& c : cases) EXPECT_EQ(suggested_name(c.format, c.title), c.name) << (c.title ? *c.title : "none");
    EXPECT_EQ(animation::parse(" On "), animation::AnimationPref::On);
    EXPECT_EQ(animation::parse("maybe"), std::nullopt);
}

}  // namespace
}  // namespace quorvane::ui
