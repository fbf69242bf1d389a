#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel/base/utf8.hpp"
#include "quorvane/base/json_text.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_ext;
using ext_test::make_tags;
using ext_test::Pairs;
using ext_test::pairs_of;

// Chunks written into the entry's XRECORD and joined back as a reader does.
std::string through_xrecord(const std::vector<std::string>& chunks) {
    const TagList tags = chunk_xrecord(doc::Handle{0x1F0}, doc::Handle{0xC}, chunks);
    return join_chunks(tags);
}

TEST(ExtChunks, CutsAndJoinsBack) {
    std::string wide = "[\"";
    for (int i = 0; i < 300; ++i) ostrel::base::append_utf8(wide, i % 2 ? U'\u4e2d' : U'\U0001F600');
    wide += "\\\\\"]";
    struct Case {
        std::string json;
        std::vector<std::size_t> chars;  // empty: only the join is checked
    };
    const std::vector<Case> cases = {
        {std::string(251, '1'), {250, 1}},
        {std::string(250, '1'), {250}},
        {"", {}},
        {wide, {}},
    };
    for (const Case& c : cases) {
        const auto chunks = json_chunks(c.json);
        if (!c.chars.empty()) {
            std::vector<std::size_t> chars;
            for (const auto& ch : chunks) chars.push_back(ostrel::base::utf8_length(ch));
            EXPECT_EQ(chars, c.chars);
        }
        for (const auto& ch : chunks) {
            EXPECT_LE(written_length(ch), 250u);
            EXPECT_EQ(ch.find("\\\\"), std::string::npos);
        }
        if (!c.json.empty()) {
            EXPECT_EQ(json::parse(through_xrecord(chunks)), json::parse(c.json));
        }
    }
    EXPECT_TRUE(json_chunks("").empty());
}

TEST(ExtChunks, BoundaryInsideAnEscapeChangesNothing) {
    // The cut falls right after the backslash of the escaped pair's "\u005c".
    const nlohmann::json doc = {{"k", std::string(237, 'x') + "\\" + "tail"}};
    const auto chunks = json_chunks(json::write(doc));
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].back(), '\\');
    EXPECT_EQ(*json::parse(through_xrecord(chunks)), doc);
}

TEST(ExtChunks, XrecordFramingAndJoiningOfGroups1And3) {
    const std::vector<std::string> chunks{"[1,", "2]"};
    EXPECT_EQ(pairs_of(chunk_xrecord(doc::Handle{0x1F0}, doc::Handle{0xC}, chunks)),
              (Pairs{{0, "XRECORD"}, {5, "1F0"}, {102, "{ACAD_REACTORS"}, {330, "C"}, {102, "}"}, {330, "C"},
                     {100, "AcDbXrecord"}, {280, "1"}, {1, "[1,"}, {1, "2]"}}));
    EXPECT_EQ(join_chunks(make_tags({{1, "{\"a\":"}, {2, "skip"}, {3, "[1,"}, {1, "2]}"}})), "{\"a\":[1,2]}");
}

TEST(ExtChunks, PlotStylesRoundTripAndSanitise) {
    doc::PlotStyleTable t;
    t.name = "mono.ctb";
    t.description = "a \\ b";
    doc::PlotStyleTable blank;
    blank.name = "   ";
    const std::vector<doc::PlotStyleTable> tables{t, blank};
    const auto chunks = plot_style_chunks(tables);
    ASSERT_TRUE(chunks);
    EXPECT_EQ(through_xrecord(*chunks).substr(0, 22), "{\"version\":1,\"tables\":");
    const auto back = parse_plot_styles(through_xrecord(*chunks));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, std::vector<doc::PlotStyleTable>{doc::PlotStyleTable::sanitized(t)});
    EXPECT_FALSE(plot_style_chunks({}));
}

TEST(ExtChunks, LayerStatesRoundTrip) {
    doc::LayerState s = doc::LayerState::make("Plot \xe2\x80\x94 A", {}, "0");
    s.description = std::string(400, 'd');
    const std::vector<doc::LayerState> states{s, doc::LayerState::make("B", {}, "")};
    const auto chunks = layer_state_chunks(states);
    ASSERT_TRUE(chunks);
    EXPECT_EQ(parse_layer_states(through_xrecord(*chunks)), states);
    EXPECT_FALSE(layer_state_chunks({}));
}

TEST(ExtChunks, ConstraintsDocument) {
    EXPECT_FALSE(constraint_chunks({}, doc::Parametric{}));
    doc::Parametric one_parameter;
    one_parameter.parameters.push_back({"w", "10", "width \\ note"});
    const std::vector<doc::Constraint> constraints{
        {1, doc::ConstraintKind::plain(doc::ConstraintKind::Kind::Horizontal), {{doc::Handle{47}, {}}}, "", ""}};
    for (const auto& [list, parametric] : {std::pair{std::vector<doc::Constraint>{}, one_parameter},
                                           std::pair{constraints, doc::Parametric{}}}) {
        const auto chunks = constraint_chunks(list, parametric);
        ASSERT_TRUE(chunks);
        const auto back = parse_constraints(through_xrecord(*chunks));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->constraints, list);
        EXPECT_EQ(back->parametric, parametric);
    }
    // The stored text itself: compact, keys in their fixed order, defaults written.
    const auto stored = constraint_chunks(constraints, {});
    ASSERT_TRUE(stored);
    std::string joined;
    for (const std::string& c : *stored) joined += c;
    EXPECT_EQ(joined,
              R"({"version":1,"constraints":[{"id":1,"kind":"horizontal","refs":[{"handle":47,"sub":{"kind":"whole"}}],)"
              R"("name":"","expr":""}],"parametric":{"parameters":[],"settings":{"infer":false,"distanceTolerance":0.05,)"
              R"("angleTolerance":1.0,"autoTypes":["Coincident","Collinear","Parallel","Perpendicular","Horizontal",)"
              R"("Vertical","Tangent","Concentric","Equal"],"barsVisible":true,"barExceptions":[],"dimsVisible":true,)"
              R"("dimExceptions":[],"barTransparency":50}}})");

    auto without_parametric = parse_constraints(R"({"version":1,"constraints":[]})");
    ASSERT_TRUE(without_parametric);
    EXPECT_EQ(without_parametric->parametric, doc::Parametric{});
    EXPECT_FALSE(parse_constraints(R"({"version":2})"));
    EXPECT_FALSE(parse_constraints(R"({"version":1,"constraints":[{"id":1,"kind":"bent","refs":[]}]})"));
    std::string too_many = "{\"version\":1,\"constraints\":[";
    for (int i = 0; i < 1000001; ++i) too_many += i ? ",0" : "0";
    too_many += "]}";
    EXPECT_FALSE(parse_constraints(too_many));
}

TEST(ExtChunks, UnusableDocumentsAreIgnoredAsAWhole) {
    std::string many = "{\"version\":1,\"tables\":[";
    for (int i = 0; i < 1001; ++i) many += i ? ",{}" : "{}";
    many += "]}";
    const std::vector<std::string> bad = {
        R"({"version":2,"states":[]})",
        R"({"states":[]})",
        R"({"version":1,"version":1})",
        R"({"version":1,"states":{}})",
        R"({"version":1} x)",
        R"({"version":1,"states":[{"name":5}]})",
    };
    for (const auto& text : bad) EXPECT_FALSE(parse_layer_states(text)) << text;
    EXPECT_FALSE(parse_plot_styles(many));
    EXPECT_EQ(parse_layer_states(R"( {"version":1,"extra":true} )"), std::vector<doc::LayerState>{});
    EXPECT_FALSE(parse_layer_states(std::string(MAX_JOINED_BYTES + 1, ' ')));
}

}  // namespace
}  // namespace quorvane::io
