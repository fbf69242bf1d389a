// The operators a content builder writes for the drawing calls of a surface.
#include <gtest/gtest.h>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/content.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/surface.hpp"

namespace ostrel::varnic {
namespace {

struct Fixture {
    SerializeContext ctx{SerializeSettings{}};
    ChunkContainer cc{false};
    Stream out;
    std::optional<Surface> surface;
    explicit Fixture(float page_height = 842) {
        surface.emplace(ctx, cc, Transform::row(1, 0, 0, -1, 0, page_height), false,
                        [this](Stream s, std::uint32_t) { out = std::move(s); });
    }
    std::string finish() {
        surface->finish();
        return out.content;
    }
};

TEST(PdfContent, DrawPathOperators) {
    struct Case {
        const char* name;
        std::optional<Fill> fill;
        std::optional<Stroke> stroke;
        Path path;
        std::string expected;
    };
    Path line;
    line.move_to(0, 10).line_to(100, 10);
    Path point;
    point.move_to(5, 5).line_to(5, 5);
    Path quad;
    quad.move_to(0, 0).quad_to(3, 3, 6, 0).line_to(6, 6);
    const Case cases[] = {
        {"red fill on a page", Fill{Color::rgb8(255, 0, 0)}, std::nullopt, Path::rect(0, 0, 2, 2),
         "q 1 0 0 -1 0 842 cm 1 0 0 rg 0 0 m 2 0 l 2 2 l 0 2 l\nh\nf\nQ"},
        {"a flat line drops the fill", Fill{}, Stroke{}, line,
         "q 1 0 0 -1 0 842 cm 0 G 0 10 m 100 10 l\nS\nQ"},
        {"a single point draws nothing", Fill{}, Stroke{}, point, ""},
        {"no paint at all is a black fill", std::nullopt, std::nullopt, Path::rect(0, 0, 1, 1),
         "q 1 0 0 -1 0 842 cm 0 g 0 0 m 1 0 l 1 1 l 0 1 l\nh\nf\nQ"},
        {"quadratics become cubics", Fill{Color::gray(0)}, std::nullopt, quad,
         "q 1 0 0 -1 0 842 cm 0 g 0 0 m 2 2 4 2 6 0 c 6 6 l\nf\nQ"},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.surface->set_fill(c.fill);
        f.surface->set_stroke(c.stroke);
        ASSERT_TRUE(f.surface->draw_path(c.path));
        EXPECT_EQ(f.finish(), c.expected) << c.name;
    }
}

TEST(PdfContent, OpacityNamesOneSharedStateAndSplitsTranslucentStrokes) {
    Fixture f;
    f.surface->set_fill(Fill{Color::gray(0), 0.5f});
    ASSERT_TRUE(f.surface->draw_path(Path::rect(0, 0, 1, 1)));
    ASSERT_TRUE(f.surface->draw_path(Path::rect(0, 0, 2, 2)));
    Stroke translucent;
    translucent.opacity = 0.5f;
    f.surface->set_fill(Fill{});
    f.surface->set_stroke(translucent);
    ASSERT_TRUE(f.surface->draw_path(Path::rect(0, 0, 3, 3)));
    std::string s = f.finish();
    EXPECT_EQ(f.out.resources.of(ResourceKind::ExtGState).size(), 2u);  // ca 0.5, then CA 0.5
    auto count = [&](std::string_view needle) {
        std::size_t n = 0;
        for (auto p = s.find(needle); p != std::string::npos; p = s.find(needle, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("/g0 gs"), 2u);
    EXPECT_EQ(count("/g1 gs"), 1u);
    EXPECT_EQ(count("\nf\n"), 3u);  // the translucent stroke's fill went on its own
    EXPECT_EQ(count("\nS\n"), 1u);
}

TEST(PdfContent, PushesAndClips) {
    Fixture f(100);
    f.surface->push_transform(Transform::translate(10, 0));
    f.surface->pop();
    ASSERT_TRUE(f.surface->push_clip_path(Path::rect(0, 0, 5, 5), FillRule::EvenOdd));
    ASSERT_TRUE(f.surface->draw_path(Path::rect(0, 0, 1, 1)));
    f.surface->pop();
    f.surface->push_blend_mode(BlendMode::Multiply);
    ASSERT_TRUE(f.surface->draw_path(Path::rect(0, 0, 1, 1)));
    f.surface->pop();
    ASSERT_TRUE(f.surface->draw_path(Path::rect(0, 0, 1, 1)));
    std::string s = f.finish();
    EXPECT_EQ(s.substr(0, s.find("\nh")), "q 0 100 m 5 100 l 5 95 l 0 95 l");
    EXPECT_NE(s.find("W*\nn"), std::string::npos);
    EXPECT_EQ(s.find("10 100 cm"), std::string::npos);
    // Only the drawing inside the blend push names the state.
    EXPECT_EQ(s.find("/g0 gs"), s.rfind("/g0 gs"));
}

TEST(PdfContent, CheckedMisuseIsAnErrorNotAWrite) {
    Fixture f;
    Path nan;
    nan.move_to(0, 0).line_to(std::nanf(""), 1);
    EXPECT_FALSE(f.surface->draw_path(nan));
    EXPECT_FALSE(f.surface->push_clip_path(Path{}, FillRule::NonZero));
    auto oc = f.surface->end_optional_content();
    ASSERT_FALSE(oc);
    EXPECT_EQ(oc.error().message(), "optional content marks are not balanced");
    EXPECT_EQ(f.surface->start_optional_content(3).error().kind, VarnicError::Kind::UnknownOptionalContentGroup);
    EXPECT_EQ(f.finish(), "");
}

TEST(PdfContent, NestingDeeperThan28RecordsAFinding) {
    for (int depth : {28, 29}) {
        Fixture f;
        for (int i = 0; i < depth - 1; ++i)
            ASSERT_TRUE(f.surface->push_clip_path(Path::rect(0, 0, 1, 1), FillRule::NonZero));
        ASSERT_TRUE(f.surface->draw_path(Path::rect(0, 0, 1, 1)));  // one more save
        for (int i = 0; i < depth - 1; ++i) f.surface->pop();
        f.finish();
        bool found = !f.out.validation_errors.empty() &&
                     f.out.validation_errors[0].kind == ValidationKind::TooHighQNestingLevel;
        EXPECT_EQ(found, depth == 29) << depth;
    }
}

TEST(PdfContent, StrokeStyleAndContextColor) {
    Fixture f;
    Stroke s;
    s.width = 2;
    s.miter_limit = 4;
    s.cap = LineCap::Round;
    s.join = LineJoin::Bevel;
    s.dash = StrokeDash{{3, 1.5f}, 0.5f};
    f.surface->set_stroke(s);
    f.surface->set_fill(Fill{Color::gray(0.5f)});
    EXPECT_EQ(f.surface->context_color(), (std::array<std::uint8_t, 3>{128, 128, 128}));
    f.surface->set_fill(Fill{Color::cmyk4(0, 0, 0, 1)});
    s.paint = Color::rgb8(1, 2, 3);
    f.surface->set_stroke(s);
    EXPECT_EQ(f.surface->context_color(), (std::array<std::uint8_t, 3>{1, 2, 3}));
    ASSERT_TRUE(f.surface->draw_path(Path::rect(0, 0, 4, 4)));
    std::string out = f.finish();
    EXPECT_NE(out.find("2 w 4 M 1 J 2 j [3 1.5]0.5 d"), std::string::npos) << out;
    EXPECT_NE(out.find("\nB\n"), std::string::npos);
}

TEST(PdfContent, NumbersAreShortAndNeverExponents) {
    const std::pair<float, const char*> cases[] = {
        {2.0f, "2"}, {0.1f, "0.1"}, {0.0000001f, "0.0000001"}, {1.0f / 3, "0.33333334"},
        {-3.0f, "-3"}, {1e12f, "999999995904"}, {0.5f, "0.5"}};
    for (auto [v, text] : cases) {
        std::string s;
        append_real(s, v);
        EXPECT_EQ(s, text);
    }
}

}  // namespace
}  // namespace ostrel::varnic
