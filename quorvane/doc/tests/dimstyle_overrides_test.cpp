#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/styles/dimstyle_overrides.hpp"
#include "quorvane/doc/drawing.hpp"

namespace record = quorvane::record;
using quorvane::color::Color;
using quorvane::doc::DimKind;
using quorvane::doc::Dimension;
using quorvane::doc::DimStyle;
using quorvane::doc::Drawing;
using quorvane::doc::HVal;
using quorvane::doc::OverrideMap;
using json = nlohmann::json;

namespace {

// One override applied to the default style: the field's JSON value after it,
// or none when the key was refused (the style must then be unchanged).
std::optional<json> apply_one(const std::string& key, const json& value) {
    DimStyle s;
    const auto refused = s.apply_fields({{key, value}});
    if (!refused.empty()) {
        EXPECT_EQ(refused, std::vector<std::string>{key});
        EXPECT_EQ(s, DimStyle{}) << key << " refused but the style changed";
        return std::nullopt;
    }
    return record::to_value(s).at(std::string{*DimStyle::field_name(key)});
}

json colour(Color c) { return record::to_value(c); }

TEST(DimStyleApplyFields, ConversionsNumberRulesAndRanges) {
    struct Case {
        std::string key;
        json given;
        std::optional<json> want;  // none: refused
    };
    const std::vector<Case> cases = {
        // numbers typed as text, and range rules on reals
        {"DIMSCALE", "2", 2.0},
        {"DIMSCALE", " 2.5e0 ", 2.5},
        {"scale", 0, 0.0},
        {"scale", -0.1, std::nullopt},
        {"scale", true, 1.0},
        {"textHeight", 0, std::nullopt},
        {"DIMTXT", "abc", std::nullopt},
        {"DIMTXT", "inf", std::nullopt},
        {"DIMTXT", 3, 3.0},
        {"jogAngle", 4.9, std::nullopt},
        {"jogAngle", 90, 90.0},
        {"jogAngle", 90.5, std::nullopt},
        // 8-bit fields: reals rounded, bounds checked
        {"decimals", 2.6, 3},
        {"decimals", 2.0, 2},
        {"decimals", "2.5", 3},
        {"decimals", 9, std::nullopt},
        {"decimals", -1, std::nullopt},
        {"decimals", -0.4, std::nullopt},
        {"DIMADEC", -1, 0},
        {"DIMADEC", -0.3, 0},
        {"DIMADEC", -1.5, std::nullopt},
        {"textAbove", 255.4, 255},
        {"textAbove", 255.5, std::nullopt},
        {"textAbove", 256, std::nullopt},
        {"fit", 3, 3},
        {"fit", 4, std::nullopt},
        {"DIMTMOVE", 3, std::nullopt},
        // lineweights
        {"DIMLWD", "ByBlock", -2},
        {"DIMLWD", " bylayer ", -1},
        {"extLineweight", "DEFAULT", -3},
        {"DIMLWD", 13.5, 14},
        {"DIMLWD", -2.5, -3},
        {"DIMLWD", "13", 13},
        {"DIMLWD", 212, std::nullopt},
        {"DIMLWD", -4, std::nullopt},
        {"DIMLWD", "thin", std::nullopt},
        // flags
        {"DIMTIH", "Yes", true},
        {"DIMTIH", "ON", true},
        {"DIMTIH", 2, true},
        {"DIMTIH", 0.0, false},
        {"DIMTIH", "no", false},
        {"DIMTIH", "maybe", false},
        {"DIMTIH", " yes", false},
        {"DIMTOL", "1", true},
        {"DIMTOL", nullptr, std::nullopt},
        // colours
        {"DIMCLRD", 0, colour(Color::by_block())},
        {"DIMCLRD", 256, colour(Color::by_layer())},
        {"DIMCLRD", -1, colour(Color::by_layer())},
        {"DIMCLRD", 7, colour(Color::index(7))},
        {"DIMCLRD", "red", colour(Color::index(1))},
        {"DIMCLRD", "10,20,30", colour(Color::true_color(10, 20, 30))},
        {"DIMCLRD", colour(Color::true_color(1, 2, 3)), colour(Color::true_color(1, 2, 3))},
        {"DIMCLRD", 40000, std::nullopt},
        {"DIMCLRD", 2.5, std::nullopt},
        {"DIMCLRD", 7.0, std::nullopt},
        {"DIMCLRD", "reddish", std::nullopt},
        // texts
        {"DIMPOST", 5, "5"},
        {"DIMPOST", 2.0, "2.0"},
        {"DIMPOST", 2.5, "2.5"},
        {"DIMPOST", true, std::nullopt},
        {"DIMTXSTY", "Romans", "Romans"},
        // keys that name nothing or the name
        {"name", "X", std::nullopt},
        {"DIMFOO", 1, std::nullopt},
        {"$DIMSCALE", 2, std::nullopt},
        {"annotative", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.given.dump());
        const auto got = apply_one(c.key, c.given);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << (got ? got->dump() : "refused");
        if (!got) continue;
        // Reals stay reals and integers integers (2.0 is not 2 for the reader).
        EXPECT_EQ(got->is_number_float(), c.want->is_number_float()) << got->dump();
        EXPECT_EQ(*got, *c.want);
    }
}

TEST(DimStyleApplyFields, WinnersOrderAndPartialApplication) {
    DimStyle s;
    // Small letters sort after capitals, so `scale` wins over DIMSCALE; the loser is skipped.
    EXPECT_TRUE(s.apply_fields({{"DIMSCALE", 2}, {"scale", 3}}).empty());
    EXPECT_EQ(s.scale, 3.0);

    // The reader refuses the first key; the valid second key still applies.
    DimStyle t;
    const auto refused = t.apply_fields({{"arrowSize", "big"}, {"textGap", 0.5}});
    EXPECT_EQ(refused, std::vector<std::string>{"arrowSize"});
    EXPECT_EQ(t.arrow_size, DimStyle{}.arrow_size);
    EXPECT_EQ(t.text_gap, 0.5);

    // Refused keys come back spelt as in the map, in the map's order.
    DimStyle u;
    EXPECT_EQ(u.apply_fields({{"DIMFOO", 1}, {"Name", "x"}, {"dimdec", 1}, {"zz", 0}}),
              (std::vector<std::string>{"DIMFOO", "Name", "zz"}));
    EXPECT_EQ(u.decimals, 1);
    EXPECT_EQ(u.name, "Standard");

    // with_overrides leaves the original alone and drops refusals.
    const DimStyle base = DimStyle::iso25();
    const DimStyle over = base.with_overrides({{"DIMTXT", 5}, {"DIMFOO", 1}});
    EXPECT_EQ(over.text_height, 5.0);
    EXPECT_EQ(base.text_height, 2.5);
    EXPECT_EQ(base.with_overrides({}), base);
}

Drawing drawing_with(std::vector<DimStyle> styles) {
    Drawing d;
    d.dim_styles = std::move(styles);
    return d;
}

TEST(DimOverrides, CurrentStyleLookup) {
    DimStyle other = DimStyle::iso25();
    other.name = "Other";
    Drawing d = drawing_with({DimStyle{}, other});
    d.header.set("DIMTXT", HVal::real(2.5));

    // DIMSTYLE absent: "Standard", whose text height 0.18 differs.
    EXPECT_EQ(dim_overrides(d), (OverrideMap{{"textHeight", 2.5}}));
    // A name in other letter case finds the style; 2.5 is no override there.
    d.header.set_str("DIMSTYLE", "OTHER");
    EXPECT_TRUE(dim_overrides(d).empty());
    // A DIMSTYLE that is not a text counts as "Standard".
    d.header.set("DIMSTYLE", HVal::integer(3));
    EXPECT_EQ(dim_overrides(d).size(), 1u);
    // No such style: nothing reported, nothing synchronised.
    d.header.set_str("DIMSTYLE", "Missing");
    EXPECT_TRUE(dim_overrides(d).empty());
    const auto before = d.header;
    sync_dim_vars(d);
    EXPECT_EQ(d.header, before);
}

TEST(DimOverrides, ReportsInTheStylesJsonForm) {
    DimStyle style;
    style.post = "MM";
    Drawing d = drawing_with({style});
    d.header.set_str("DIMTXSTY", "STANDARD");     // same name ignoring case: no override
    d.header.set_str("DIMPOST", "mm");            // texts compare with case: override
    d.header.set("DIMCLRD", HVal::integer(1));    // colour object of index 1
    d.header.set("DIMTOL", HVal::integer(1));     // flag true
    d.header.set("DIMSCALE", HVal::real(1.0));    // equal: no override
    d.header.set("DIMDEC", HVal::integer(99));    // refused by the range rule: no override
    d.header.set("DIMASZ", HVal::point({1, 2, 3}));  // the style cannot take a point
    d.header.set("DIMSAH", HVal::integer(1));     // not a style variable
    const OverrideMap want = {
        {"post", "mm"},
        {"dimLineColor", record::to_value(Color::index(1))},
        {"tolerance", true},
    };
    EXPECT_EQ(dim_overrides(d), want);
}

TEST(SyncDimVars, RewritesInTheVariablesKindOrRemoves) {
    DimStyle style;
    style.scale = 2.0;
    style.text_height = 2.5;
    style.tolerance = true;
    style.post = "<>mm";
    Drawing d = drawing_with({style});
    d.header.set("DIMCLRD", HVal::integer(1));
    d.header.set("DIMSCALE", HVal::integer(7));
    d.header.set("DIMTXT", HVal::integer(1));
    d.header.set("DIMTOL", HVal::integer(0));
    d.header.set("DIMASZ", HVal::str("x"));
    d.header.set("DIMPOST", HVal::str(""));
    d.header.set("DIMEXO", HVal::point({}));
    d.header.set("DIMGAP", HVal::str("0.09"));
    d.header.set("DIMDEC", HVal::real(0.0));
    d.header.set("DIMLWD", HVal::real(0.0));
    sync_dim_vars(d);

    const auto& h = d.header;
    EXPECT_EQ(h.get("DIMCLRD"), nullptr);
    EXPECT_EQ(*h.get("DIMSCALE"), HVal::integer(2));
    EXPECT_EQ(h.get("DIMTXT"), nullptr);  // 2.5 cannot be an Int
    EXPECT_EQ(*h.get("DIMTOL"), HVal::integer(1));
    EXPECT_EQ(h.get("DIMASZ"), nullptr);  // a real cannot be a Str
    EXPECT_EQ(*h.get("DIMPOST"), HVal::str("<>mm"));
    EXPECT_EQ(h.get("DIMEXO"), nullptr);
    EXPECT_EQ(h.get("DIMGAP"), nullptr);
    EXPECT_EQ(*h.get("DIMDEC"), HVal::real(4.0));
    EXPECT_EQ(*h.get("DIMLWD"), HVal::real(-2.0));
    EXPECT_EQ(h.get("DIMALT"), nullptr);  // absent variables are never added
    EXPECT_EQ(h.str("DIMSTYLE", "unset"), "unset");
    EXPECT_TRUE(dim_overrides(d).empty());
}

Dimension linear_dim(double rotation) {
    Dimension dim;
    dim.kind = DimKind::linear(rotation);
    dim.first_measured = {0, 0, 0};
    dim.second_measured = {10, 0, 0};
    dim.defpt = {10, 5, 7};
    dim.text_mid = {5, 12, 0};
    dim.user_text_pos = true;
    return dim;
}

TEST(FollowText, WhenNothingMoves) {
    const DimStyle style;
    std::vector<Dimension> dims;
    dims.push_back(linear_dim(0.0));
    dims.back().user_text_pos = false;
    dims.push_back(linear_dim(0.0));
    dims.back().kind = DimKind::plain(DimKind::Kind::Radius);
    dims.push_back(linear_dim(0.0));
    dims.back().kind = DimKind::plain(DimKind::Kind::Aligned);
    dims.back().second_measured = dims.back().first_measured;
    dims.push_back(linear_dim(std::nan("")));
    for (const auto& dim : dims) {
        Dimension moved = dim;
        style.follow_text(moved, 1.0);
        EXPECT_EQ(moved.defpt, dim.defpt);
    }
    for (int code : {1, 2}) {
        DimStyle s;
        s.text_move = static_cast<std::uint8_t>(code);
        Dimension dim = linear_dim(0.0);
        s.follow_text(dim, 1.0);
        EXPECT_EQ(dim.defpt, linear_dim(0.0).defpt);
    }
}

TEST(FollowText, DimensionLineRunsThroughTheMovedText) {
    DimStyle centred;  // textAbove 0, textVerticalPos 0
    Dimension dim = linear_dim(0.0);
    centred.follow_text(dim, 1.0);
    EXPECT_DOUBLE_EQ(dim.defpt.y, 12.0);
    EXPECT_DOUBLE_EQ(dim.defpt.x, 10.0);
    EXPECT_EQ(dim.defpt.z, 7.0);

    DimStyle above;
    above.text_above = 1;
    above.text_height = 2.5;
    above.text_gap = 0.625;
    dim = linear_dim(0.0);
    above.follow_text(dim, 1.0);
    EXPECT_DOUBLE_EQ(dim.defpt.y, 12.0 - 1.875);

    // Running the other way keeps the text above; the fallback scale applies
    // when the style's scale is unusable; code 4 puts the text below.
    above.scale = 0.0;
    dim = linear_dim(quorvane::PI);
    above.follow_text(dim, 2.0);
    EXPECT_NEAR(dim.defpt.y, 12.0 - 3.75, 1e-9);
    above.text_above = 4;
    above.scale = 1.0;
    dim = linear_dim(0.0);
    above.follow_text(dim, 1.0);
    EXPECT_DOUBLE_EQ(dim.defpt.y, 12.0 + 1.875);

    // Code 2 offsets towards the side of defpt; an aligned vertical dimension
    // moves along x, and its normal points left whichever way it runs.
    above.text_above = 2;
    dim = linear_dim(0.0);
    dim.defpt = {10, -5, 0};
    dim.text_mid = {5, -12, 0};
    above.follow_text(dim, 1.0);
    EXPECT_DOUBLE_EQ(dim.defpt.y, -12.0 + 1.875);

    above.text_above = 1;
    Dimension vertical = linear_dim(0.0);
    vertical.kind = DimKind::plain(DimKind::Kind::Aligned);
    vertical.second_measured = {0, -10, 0};
    vertical.defpt = {3, -10, 0};
    vertical.text_mid = {-6, -5, 0};
    above.follow_text(vertical, 1.0);
    EXPECT_NEAR(vertical.defpt.x, -6.0 + 1.875, 1e-12);
    EXPECT_NEAR(vertical.defpt.y, -10.0, 1e-12);
}

}  // namespace
