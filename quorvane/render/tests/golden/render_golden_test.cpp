// Renders drawings to 400 x 300 PNGs and compares them with the reviewed goldens beside
// this file. Anti-aliased edges may differ a little between machines, so the
// comparison is the shared tolerant one. With QV_UPDATE_GOLDENS=1 the goldens are
// rewritten; a mismatch leaves the actual picture in the build folder for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ostrel/image_codecs/image_compare.hpp"
#include "ostrel/image_codecs/png_decode.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/raster.hpp"

namespace quorvane::render {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t WIDTH = 400;
constexpr std::uint32_t HEIGHT = 300;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The model space fitted into the picture, built a second time at the picture's pixel
// size so that text meshes and dense hatches follow the view.
std::optional<std::string> picture(const doc::Drawing& d) {
    pipeline::SpaceBuild how;
    how.parallel = false;
    const DisplayList first = pipeline::build_model(d, pipeline::Options{}, how);
    const raster::View view = raster::View::fit(first.bounds.min, first.bounds.max, WIDTH, HEIGHT, 0.05);
    pipeline::Options options;
    options.pixel_size = 1.0 / view.scale;
    const DisplayList list = pipeline::build_model(d, options, how);
    raster::RasterOptions ro;
    ro.px_per_mm = 2.0f;
    return raster::render_png(list, view, ro);
}

void check(const std::string& name, const std::optional<std::string>& png) {
    ASSERT_TRUE(png) << name;
    const fs::path golden = fs::path(QV_GOLDEN_DIR) / (name + ".png");
    if (const char* u = std::getenv("QV_UPDATE_GOLDENS"); u != nullptr && std::string(u) == "1") {
        std::ofstream(golden, std::ios::binary) << *png;
        return;
    }
    const std::string want_bytes = read_file(golden);
    const auto want = ostrel::image_codecs::png::decode_rgba(bytes_of(want_bytes));
    ASSERT_TRUE(want) << golden << ": " << want.error().message();
    const auto got = ostrel::image_codecs::png::decode_rgba(bytes_of(*png));
    ASSERT_TRUE(got);
    const std::string why =
        ostrel::image_codecs::compare_rgba(want->width, want->height, want->rgba, got->width, got->height, got->rgba);
    if (!why.empty()) {
        fs::create_directories(QV_ACTUAL_DIR);
        std::ofstream(fs::path(QV_ACTUAL_DIR) / (name + ".png"), std::ios::binary) << *png;
    }
    EXPECT_EQ(why, "") << name << " differs from its golden; the actual picture is in " << QV_ACTUAL_DIR;
}

TEST(RenderGolden, SampleDrawing) { check("sample", picture(*engine::cmd::sample_drawing())); }

class CorpusGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusGolden, MatchesItsReviewedPicture) {
    const fs::path path = fs::path(QV_CORPUS_DIR) / "dxf" / "features" / (std::string(GetParam()) + ".dxf");
    const std::string bytes = read_file(path);
    ASSERT_FALSE(bytes.empty()) << path << " is missing from the shared corpus";
    auto read = io::dxf_read::read_budgeted({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(read) << read.error().message();
    check(GetParam(), picture(read->drawing));
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusGolden,
                         ::testing::Values("hatches_1", "hatches_2", "text", "colors", "text_fonts", "hatch_text_box_in_hole"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace quorvane::render
