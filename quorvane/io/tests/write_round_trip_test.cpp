// Whole files out and back: the drawing written, read and written again gives
// the same tags in every release, ASCII and binary, and comes back whole.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ostrel/dxf/codepage.hpp"
#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/header.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "quorvane/io/tests/round_trip_compare.hpp"
#include "quorvane/io/tests/round_trip_fixture.hpp"

namespace quorvane::io {
namespace {

using ostrel::dxf::version::Version;

constexpr Version RELEASES[] = {Version::R2000, Version::R2004, Version::R2007,
                                Version::R2010, Version::R2013, Version::R2018};

ostrel::dxf::TagList tags_of(const doc::Drawing& d, Version release) {
    return dxf_write::sections::tags_for(d, release, release, release == Version::R2000);
}

// From 2007 on DXF text is UTF-8; older releases use the drawing's code page.
std::string file_bytes(const doc::Drawing& d, const ostrel::dxf::TagList& tags, Version release, bool binary) {
    const auto mode = release >= Version::R2007 ? ostrel::dxf::TextMode::utf8()
                                                : ostrel::dxf::TextMode::from_encoder(ostrel::dxf::codepage::encoder(
                                                      dxf_write::header::code_page(d, release)));
    return binary ? ostrel::dxf::binary(tags, mode) : ostrel::dxf::ascii(tags, mode);
}

std::expected<dxf_read::DxfRead, IoError> read_bytes(const std::string& bytes) {
    return dxf_read::read_budgeted(std::as_bytes(std::span{bytes.data(), bytes.size()}));
}

TEST(WriteRoundTrip, WriteReadWriteGivesTheSameTagsInEveryRelease) {
    const doc::Drawing d = round_trip::fixture();
    for (const Version release : RELEASES) {
        for (const bool binary : {false, true}) {
            const std::string label = fmt::format("{} {}", ostrel::dxf::version::display(release),
                                                  binary ? "binary" : "ASCII");
            // A drawing made in code lacks the header variables every read
            // file has, so the comparison starts from the drawing as read.
            const auto settled = read_bytes(file_bytes(d, tags_of(d, release), release, binary));
            ASSERT_TRUE(settled) << label << ": " << settled.error().message();
            const auto first = tags_of(settled->drawing, release);
            const auto back = read_bytes(file_bytes(settled->drawing, first, release, binary));
            ASSERT_TRUE(back) << label << ": " << back.error().message();
            const auto second = tags_of(back->drawing, release);
            EXPECT_EQ(round_trip::first_difference(first, second), "") << label;
        }
    }
}

TEST(WriteRoundTrip, TheFixtureComesBackWhole) {
    const doc::Drawing d = round_trip::fixture();
    const auto first = read_bytes(file_bytes(d, tags_of(d, Version::R2018), Version::R2018, false));
    ASSERT_TRUE(first) << first.error().message();
    const auto second =
        read_bytes(file_bytes(first->drawing, tags_of(first->drawing, Version::R2018), Version::R2018, false));
    ASSERT_TRUE(second) << second.error().message();
    round_trip::expect_same_drawing(first->drawing, second->drawing, "fixture");
    EXPECT_EQ(first->drawing.model.len(), d.model.len());
}

// Two reads agreeing shows nothing for a field both drop: these come back
// as the fixture set them.
TEST(WriteRoundTrip, ViewsUnitsAndArraysComeBackAsSet) {
    const doc::Drawing d = round_trip::fixture();
    const auto back = read_bytes(file_bytes(d, tags_of(d, Version::R2018), Version::R2018, false));
    ASSERT_TRUE(back) << back.error().message();
    const doc::Drawing& r = back->drawing;

    const doc::Layout* sheet = r.layout("แผ่น A3");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(d.layout("แผ่น A3")->paper_view);
    EXPECT_TRUE(sheet->paper_view == d.layout("แผ่น A3")->paper_view);
    // The paper groups as written: the sheet's media is named wider than tall.
    EXPECT_TRUE(sheet->page_setup.stored_paper == (doc::StoredPaper{420.0, 297.0, 0}));
    // Written from the stored paper: a half turn the settings alone would not give.
    doc::Drawing turned = r;
    for (doc::Layout& l : turned.layouts)
        if (l.name == sheet->name && l.page_setup.stored_paper) l.page_setup.stored_paper->rotation = 2;
    const auto again = read_bytes(file_bytes(turned, tags_of(turned, Version::R2018), Version::R2018, false));
    ASSERT_TRUE(again) << again.error().message();
    ASSERT_NE(again->drawing.layout(sheet->name), nullptr);
    EXPECT_TRUE(again->drawing.layout(sheet->name)->page_setup.stored_paper == (doc::StoredPaper{420.0, 297.0, 2}));

    EXPECT_TRUE(r.views == d.views);
    ASSERT_EQ(r.vport_configs.size(), 1u);
    const auto& tiles = r.vport_configs[0].tiles;
    const auto& want = d.vport_configs[0].tiles;
    ASSERT_EQ(tiles.size(), want.size());
    const double twists[] = {std::numbers::pi / 2.0, 2.0 * std::numbers::pi - std::numbers::pi / 4.0};
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        EXPECT_EQ(tiles[k].center, want[k].center) << k;
        EXPECT_EQ(tiles[k].aspect, want[k].aspect) << k;
        EXPECT_DOUBLE_EQ(tiles[k].twist, twists[k]) << k;
    }

    for (const auto& [name, block] : d.blocks) {
        const doc::Block* b = r.block(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->units, block->units) << name;
        ASSERT_EQ(b->array_data != nullptr, block->array_data != nullptr) << name;
        if (b->array_data) {
            EXPECT_TRUE(*b->array_data == *block->array_data) << name;
        }
    }
}

}  // namespace
}  // namespace quorvane::io
