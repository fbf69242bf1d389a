#include <gtest/gtest.h>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_xref.hpp"

namespace {

using namespace quorvane;

void add_block(doc::Drawing& d, const std::string& name, std::optional<std::string> path, bool with_line) {
    doc::Block b = doc::Block::make(name);
    b.xref_path = std::move(path);
    if (with_line) b.entities.push(doc::Entity{doc::Handle{0x500 + d.blocks.size()}, {}, doc::EntityKind{doc::Line{}}});
    d.blocks[name] = std::make_shared<const doc::Block>(std::move(b));
}

doc::Linetype linetype(std::string name) {
    doc::Linetype lt;
    lt.name = std::move(name);
    return lt;
}

TEST(ReadXref, NothingToPrepare) {
    doc::Drawing d = doc::Drawing::bare();
    add_block(d, "DOOR", std::nullopt, true);
    d.layers.push_back(doc::Layer::make("REF|WALLS"));
    EXPECT_FALSE(io::dxf_xref::saved_view(d));
}

TEST(ReadXref, LoadedContentAndDependentSymbolsStayOutOfTheCopy) {
    doc::Drawing d = doc::Drawing::bare();
    add_block(d, "REF", "ref.dxf", true);
    add_block(d, "REF|DOOR", std::nullopt, true);
    add_block(d, "A|B", std::nullopt, false);
    add_block(d, "UNLOADED", "other.dxf", false);
    doc::Layer walls = doc::Layer::make("REF|WALLS");
    walls.linetype = "ref|dashed";
    d.layers.push_back(walls);
    d.linetypes.push_back(linetype("REF|DASHED"));
    d.linetypes.push_back(linetype("REF|CENTER"));
    doc::TextStyle ts;
    ts.name = "REF|NOTES";
    d.text_styles.push_back(ts);

    const auto copy = io::dxf_xref::saved_view(d);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->blocks.at("REF")->entities.empty());
    EXPECT_EQ(copy->blocks.at("REF")->xref_path, "ref.dxf");
    EXPECT_FALSE(copy->blocks.contains("REF|DOOR"));
    EXPECT_FALSE(copy->blocks.contains("A|B"));
    EXPECT_EQ(copy->blocks.at("UNLOADED"), d.blocks.at("UNLOADED"));  // shared, unchanged
    EXPECT_TRUE(copy->linetypes.end() !=
                std::find_if(copy->linetypes.begin(), copy->linetypes.end(), [](auto& l) { return l.name == "REF|DASHED"; }));
    EXPECT_TRUE(copy->linetypes.end() ==
                std::find_if(copy->linetypes.begin(), copy->linetypes.end(), [](auto& l) { return l.name == "REF|CENTER"; }));
    EXPECT_TRUE(copy->text_styles.end() ==
                std::find_if(copy->text_styles.begin(), copy->text_styles.end(), [](auto& s) { return s.name == "REF|NOTES"; }));
    EXPECT_EQ(copy->layers, d.layers);

    // The open drawing keeps everything.
    EXPECT_EQ(d.blocks.at("REF")->entities.len(), 1u);
    EXPECT_TRUE(d.blocks.contains("REF|DOOR"));
}

}  // namespace
