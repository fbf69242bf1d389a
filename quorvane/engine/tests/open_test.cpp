#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numbers>
#include <stdexcept>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/process_values.hpp"
#include "quorvane/engine/read_file.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

std::shared_ptr<const doc::Drawing> with_lines(std::vector<std::pair<geom::Vec2, geom::Vec2>> lines,
                                               std::function<void(doc::Drawing&)> edit = {}) {
    auto d = std::make_shared<doc::Drawing>(doc::Drawing::bare());
    for (const auto& [a, b] : lines)
        (void)d->add(doc::Space::model(), doc::Common{}, doc::Line{{a.x, a.y, 0}, {b.x, b.y, 0}});
    if (edit) edit(*d);
    return d;
}

TEST(Opening, NewDrawingsAreNumberedActivatedAndGetTheirTemplateView) {
    Session s = Session::empty();
    const auto gen = s.generation();
    EXPECT_EQ(s.new_drawing(true), 0u);
    EXPECT_EQ(s.generation(), gen + 1);
    EXPECT_EQ(s.new_drawing(false), 1u);
    EXPECT_EQ(s.generation(), gen + 2);
    EXPECT_EQ(s.documents()[0].title, "Drawing1");
    EXPECT_EQ(s.documents()[1].title, "Drawing2");
    EXPECT_EQ(s.active_index(), 1u);
    EXPECT_EQ(s.documents()[0].view(), (View{{210.0, 148.5}, 297.0, 0.0}));
    EXPECT_EQ(s.documents()[1].view(), (View{{6.0, 4.5}, 10.0, 0.0}));
    EXPECT_FALSE(s.documents()[1].drawing->header.is_metric());
}

TEST(Opening, FirstViewComesFromTheSavedViewElseTheExtents) {
    const auto box = std::vector<std::pair<geom::Vec2, geom::Vec2>>{{{0, 0}, {100, 10}}};
    auto saved = [](geom::Vec3 c, double h) {
        return [=](doc::Drawing& d) {
            d.header.set("VIEWCTR", doc::HVal::point(c));
            d.header.set("VIEWSIZE", doc::HVal::real(h));
        };
    };
    const double fit = 100.0 * 800.0 / 1200.0 * 1.1;
    struct Case {
        std::shared_ptr<const doc::Drawing> drawing;
        View expected;
    };
    const Case cases[] = {
        {with_lines(box, saved({5, 5, 0}, 20)), View{{5, 5}, 20, 0}},
        {with_lines(box, saved({5, 5, 0}, 0)), View{{50, 5}, fit, 0}},
        {with_lines(box, saved({NAN, 5, 0}, 20)), View{{50, 5}, fit, 0}},
        {with_lines({}), View{}},
    };
    for (const auto& c : cases) {
        Session s = Session::empty();
        s.open_drawing(c.drawing, "t");
        const View v = s.active()->view();
        EXPECT_NEAR(v.centre.x, c.expected.centre.x, 1e-9);
        EXPECT_NEAR(v.centre.y, c.expected.centre.y, 1e-9);
        EXPECT_NEAR(v.height, c.expected.height, 1e-9);
        EXPECT_EQ(v.twist, c.expected.twist);
    }
}

TEST(Opening, TwistComesFromTheActiveConfigurationInZeroToTwoPi) {
    const double pi = std::numbers::pi;
    const std::pair<double, double> cases[] = {{5 * pi / 2, pi / 2}, {-pi / 2, 3 * pi / 2}, {NAN, 0.0}};
    for (const auto& [stored, expected] : cases) {
        auto d = with_lines({{{0, 0}, {10, 10}}}, [&](doc::Drawing& dr) {
            doc::VportConfig c;
            c.name = "*ACTIVE";
            c.tiles.push_back(doc::VportTile{});
            c.tiles.back().twist = stored;
            dr.vport_configs.push_back(c);
        });
        Session s = Session::empty();
        s.open_drawing(d, "t");
        EXPECT_NEAR(s.active()->view().twist, expected, 1e-12) << stored;
    }
}

TEST(Opening, AddingADocumentCancelsTheRunningCommand) {
    Session s = Session::empty();
    s.new_drawing(true);
    ASSERT_TRUE(s.cmdline("LINE").has_value());
    ASSERT_TRUE(s.prompting());
    s.open_drawing(with_lines({}), "other");
    EXPECT_FALSE(s.prompting());
    EXPECT_EQ(s.active()->title, "other");
}

TEST(Opening, FinishOpenAddsTheFileAndAPanicUndoesIt) {
    Session s = Session::empty();
    s.new_drawing(true);
    ReadFile f{with_lines({{{0, 0}, {1, 1}}}), "/tmp/plans/part.dxf", "/tmp/plans/part.dxf", true, {"note one"}};
    const auto ok = s.finish_open(f);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ((*ok)["index"], 1);
    EXPECT_EQ((*ok)["entities"], 1);
    EXPECT_EQ(s.active()->title, "part.dxf");
    EXPECT_TRUE(s.active()->binary);
    EXPECT_EQ(s.history().back(), "note one");

    const auto gen = s.generation();
    const auto failed = s.finish_open(f, [](Session&, std::size_t) { throw std::logic_error("reference loader"); });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message(), "internal error in `open` (the drawing was kept as it was): panic");
    EXPECT_EQ(s.documents().size(), 2u);
    EXPECT_EQ(s.active_index(), 1u);
    EXPECT_EQ(s.generation(), gen + 2);
}

TEST(SettingsFolder, PlatformDefaultAndChoice) {
    auto env = [](std::map<std::string, std::string> vars) {
        return [vars](std::string_view n) -> std::optional<std::string> {
            const auto it = vars.find(std::string(n));
            return it == vars.end() ? std::nullopt : std::optional(it->second);
        };
    };
    EXPECT_EQ(settings_dir::platform(env({{"HOME", "/home/a"}})), std::filesystem::path("/home/a/.config/Quorvane"));
    EXPECT_EQ(settings_dir::platform(env({{"HOME", "/home/a"}, {"XDG_CONFIG_HOME", "/x"}})),
              std::filesystem::path("/x/Quorvane"));
    EXPECT_EQ(settings_dir::platform(env({{"HOME", ""}})), std::nullopt);
    settings_dir::set(std::nullopt);
    EXPECT_EQ(settings_dir::current(), std::nullopt);
    settings_dir::set(std::filesystem::path("/tmp/qv"));
    EXPECT_EQ(settings_dir::current(), std::filesystem::path("/tmp/qv"));
}

TEST(DocPath, ResolvesAgainstTheBaseAndRefusesWhatIsNoLocalPath) {
    EXPECT_EQ(doc_path::resolve("  parts/a.dxf ", "/work/plans"), "/work/plans/parts/a.dxf");
    EXPECT_EQ(doc_path::resolve("/abs/b.dxf", std::nullopt), "/abs/b.dxf");
    EXPECT_EQ(doc_path::resolve("   ", "/work"), std::unexpected(ostrel::docpath::Refused::Invalid));
    EXPECT_EQ(doc_path::resolve("rel.dxf", std::nullopt), std::unexpected(ostrel::docpath::Refused::Invalid));
}

}  // namespace
}  // namespace quorvane::engine
