#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "apps/quorvane/env.hpp"
#include "apps/quorvane/launch_args.hpp"

namespace quorvane {
namespace {

using launch_args::parse;

TEST(LaunchArgs, ControlPortValues) {
    const std::pair<std::string, std::optional<std::uint16_t>> cases[] = {
        {"4711", 4711}, {" 4711 ", 4711}, {"+80", 80}, {"0", 0}, {"65535", 65535},
        {"65536", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {"8o", std::nullopt}, {"+", std::nullopt}};
    for (const auto& [text, port] : cases) EXPECT_EQ(launch_args::control_port(text), port) << text;
}

TEST(LaunchArgs, OptionsFilesAndRefusals) {
    ::unsetenv("QUORVANE_CONTROL_PORT");
    auto a = parse({"--sample", "--control", "+80", "-psn_0_12345", "a.dwg", "--new-window"});
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->sample);
    EXPECT_EQ(a->control, 80);
    EXPECT_EQ(a->files, std::vector<std::string>{"a.dwg"});

    auto after_dashes = parse({"--", "-psn_0_12345"});
    ASSERT_TRUE(after_dashes);
    EXPECT_EQ(after_dashes->files, std::vector<std::string>{"-psn_0_12345"});

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--control=-1"}, {"--control", "65536"}, {"-psn"}, {"--nosuch"}, {"--control"}}) {
        auto r = parse(bad);
        ASSERT_FALSE(r) << bad[0];
        EXPECT_EQ(r.error().status, 2) << bad[0];
    }
    EXPECT_NE(parse({"--control=-1"}).error().text.find("expected a port, 0-65535"), std::string::npos);
}

TEST(LaunchArgs, HelpAndVersionEndWithStatusZero) {
    auto help = parse({"--help"});
    ASSERT_FALSE(help);
    EXPECT_EQ(help.error().status, 0);
    EXPECT_NE(help.error().text.find("--control"), std::string::npos);
    EXPECT_NE(help.error().text.find("Environment:\n  QUORVANE_CONFIG_DIR"), std::string::npos);
    auto version = parse({"-V"});
    ASSERT_FALSE(version);
    EXPECT_EQ(version.error().status, 0);
    EXPECT_NE(version.error().text.find("0.21.0"), std::string::npos);
}

TEST(LaunchArgs, PortVariableIsTheFallbackAndBlankIsUnset) {
    ::setenv("QUORVANE_CONTROL_PORT", "  ", 1);
    auto blank = parse({});
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->control, std::nullopt);
    ::setenv("QUORVANE_CONTROL_PORT", " 4711 ", 1);
    EXPECT_EQ(parse({})->control, 4711);
    EXPECT_EQ(parse({"--control", "5"})->control, 5);
    ::setenv("QUORVANE_CONTROL_PORT", "x", 1);
    EXPECT_EQ(parse({}).error().status, 2);
    ::unsetenv("QUORVANE_CONTROL_PORT");
}

TEST(Env, VariablesAreReadOnceWithBlankAsUnset) {
    const std::map<std::string, std::string> vars = {
        {"HOME", "/home/u"},          {"QUORVANE_LOCALE", "  "},        {"QUORVANE_VSYNC", "Yes"},
        {"QUORVANE_STENCIL", "off"},  {"QUORVANE_SYSTEM_CURSOR", "2"},  {"QUORVANE_FONTALT", "Noto Sans"}};
    auto read = [&](const std::map<std::string, std::string>& m) {
        return env::Env::from_vars([&](const char* n) -> std::optional<std::string> {
            auto it = m.find(n);
            return it == m.end() ? std::nullopt : std::optional(it->second);
        });
    };
    const env::Env e = read(vars);
    EXPECT_EQ(e.config_dir, std::filesystem::path("/home/u/.config/Quorvane"));
    EXPECT_EQ(e.locale, std::nullopt);
    EXPECT_EQ(e.vsync, ui::Switch::On);
    EXPECT_EQ(e.stencil, ui::Switch::Off);
    EXPECT_EQ(e.system_cursor, ui::Switch::Unset);
    EXPECT_EQ(e.font_alt, "Noto Sans");

    auto with = vars;
    with["QUORVANE_CONFIG_DIR"] = "";
    EXPECT_EQ(read(with).config_dir, std::nullopt);
    with["QUORVANE_CONFIG_DIR"] = " spaced ";
    EXPECT_EQ(read(with).config_dir, std::filesystem::path(" spaced "));
    with.erase("QUORVANE_CONFIG_DIR");
    with["XDG_CONFIG_HOME"] = "/cfg";
    EXPECT_EQ(read(with).config_dir, std::filesystem::path("/cfg/Quorvane"));
    EXPECT_EQ(read({}).config_dir, std::nullopt);
}

TEST(Env, HelpListsTheNineVariables) {
    const std::string h = env::help();
    EXPECT_TRUE(h.starts_with("Environment:\n  QUORVANE_CONFIG_DIR       the settings folder"));
    EXPECT_EQ(std::count(h.begin(), h.end(), '\n'), 9);
    EXPECT_FALSE(h.ends_with("\n"));
}

}  // namespace
}  // namespace quorvane
