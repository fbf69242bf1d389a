#include <gtest/gtest.h>

#include "quorvane/base/cow.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/format.hpp"
#include "quorvane/doc/store/raster.hpp"

namespace quorvane::doc {
namespace {

std::shared_ptr<const Raster> raster(std::uint32_t w) {
    auto r = std::make_shared<Raster>();
    r->width = w;
    r->height = 1;
    r->pixels.assign(static_cast<std::size_t>(w) * 4, 0xFF);
    return r;
}

TEST(RastersTest, ExactLookupAndReplacement) {
    Rasters r;
    r.insert("img/a.png", raster(1));
    r.insert("img/a.png", raster(2));
    ASSERT_NE(r.get("img/a.png"), nullptr);
    EXPECT_EQ((*r.get("img/a.png"))->width, 2u);
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(r.get("IMG/A.PNG"), nullptr);
}

TEST(RastersTest, InsertIntoASharedRegistryLeavesTheCloneAlone) {
    Drawing d = Drawing::bare();
    const auto pixels = raster(3);
    d.rasters.insert("a.png", pixels);
    const Drawing clone = d;
    d.rasters.insert("b.png", raster(4));
    EXPECT_EQ(clone.rasters.get("b.png"), nullptr);
    EXPECT_EQ(clone.rasters.size(), 1u);
    // Only keys and pointers were copied; the raster itself is still shared.
    EXPECT_EQ(*d.rasters.get("a.png"), *clone.rasters.get("a.png"));
}

TEST(FormatTest, FromPath) {
    const std::vector<std::pair<const char*, std::optional<Format>>> cases{
        {"plan.DWG", Format::Dwg},
        {"out/sheet.Pdf", Format::Pdf},
        {"a.svgz", Format::Svgz},
        {"a.svg", Format::Svg},
        {"t.dwt", Format::Dwt},
        {"p.png", Format::Png},
        {"x.dxf", Format::Dxf},
        {"noext", Format::Dxf},
        {".dwg", Format::Dxf},
        {"name.", Format::Dxf},
        {"dir/..", Format::Dxf},
        {"/", Format::Dxf},
        {"", Format::Dxf},
        {"dir/plan.dwg/", Format::Dwg},
        {"dir/plan.dwg/.", Format::Dwg},
        {"a.dwg.bak", std::nullopt},
        {"photo.jpg", std::nullopt},
        {"plan.Dwg", Format::Dwg},
        {"plan.dwg", Format::Dwg},
        {"/srv/x.y/pack.tar.svgz", Format::Svgz},
        {"..dwg", Format::Dwg},
        {".dxf", Format::Dxf},
        {"dir.v2/readme", Format::Dxf},
        {"a.dxf.bak", std::nullopt},
        {"a.dwgx", std::nullopt},
        {"a.DXF ", std::nullopt},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(format_from_path(path), want) << path;
}

}  // namespace
}  // namespace quorvane::doc
