#include <gtest/gtest.h>

#include <algorithm>

#include "quorvane/engine/sample.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

TEST(SampleDrawing, HoldsTheBracketInOrder) {
    const doc::Drawing bare = doc::Drawing::bare();
    const doc::Drawing d = sample::bracket();
    ASSERT_EQ(d.layers.size(), bare.layers.size() + 7);
    EXPECT_EQ(d.layers[bare.layers.size()].name, "Outline");
    EXPECT_EQ(d.layers.back().name, "Title");
    EXPECT_EQ(d.layers.back().lineweight, doc::Lineweight::mm100(35));
    EXPECT_EQ(d.header.str("CLAYER", ""), "Outline");
    EXPECT_EQ(d.header.f64("LTSCALE", 0), 0.5);
    EXPECT_FALSE(d.header.is_metric());
    EXPECT_EQ(d.dim_styles.front().decimals, 2);
    ASSERT_EQ(d.model.len(), 46u);
    std::vector<std::string> texts;
    std::size_t dims = 0;
    for (const doc::Entity& e : d.model.iter())
        if (const auto* dim = doc::kind_if<doc::Dimension>(e.kind)) {
            ++dims;
            texts.push_back(dim->text);
        }
    EXPECT_EQ(dims, 6u);
    EXPECT_EQ(texts, (std::vector<std::string>{"", "", "", "", "", "4X <>"}));
}

TEST(SampleDrawing, IsTheSameEveryTimeAndOpensAsBracket) {
    const doc::Drawing a = sample::bracket(), b = sample::bracket();
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.dim_styles, b.dim_styles);
    EXPECT_TRUE(std::equal(a.model.begin(), a.model.end(), b.model.begin(), b.model.end()));
    Session s = Session::empty();
    ASSERT_TRUE(s.execute("sample", nlohmann::json::object()).has_value());
    EXPECT_EQ(s.active()->title, "Bracket");
    EXPECT_FALSE(s.active()->path.has_value());
}

}  // namespace
}  // namespace quorvane::engine
