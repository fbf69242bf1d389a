// Saving by the target's extension: DXF of every release, ASCII and binary,
// read back by the independent reader; the refusals of the other targets.
#include <gtest/gtest.h>

#include "checkers.hpp"
#include "ostrel/dxf/version.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/exporter/files.hpp"
#include "quorvane/exporter/framed.hpp"
#include "quorvane/exporter/save.hpp"
#include "quorvane/io/source/read_source.hpp"

namespace quorvane::exporter {
namespace {

using ostrel::dxf::version::Version;

std::span<const std::byte> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

doc::Drawing thai_sample() {
    doc::Drawing d = *engine::cmd::sample_drawing();
    doc::Common c;
    c.layer = "\xE0\xB8\x9C\xE0\xB8\xB1\xE0\xB8\x87";  // a Thai layer name
    (void)d.add(doc::Space::model(), c, doc::Line{{1, 2, 0}, {3, 4, 0}});
    d.header.set("DWGCODEPAGE", doc::HVal::str("ANSI_874"));
    return d;
}

TEST(SaveDxf, EveryReleaseInBothFormsReadsBackAndPassesTheIndependentReader) {
    const doc::Drawing d = thai_sample();
    const Version releases[] = {Version::R2000, Version::R2004, Version::R2007,
                                Version::R2010, Version::R2013, Version::R2018};
    std::string files;
    for (Version v : releases) {
        for (bool binary : {false, true}) {
            const std::string name = std::string("save_") + std::string(ostrel::dxf::version::display(v)) +
                                     (binary ? "_bin" : "_ascii") + ".DXF";
            auto out = write_with(d, name, SaveOptions{binary, v});
            ASSERT_TRUE(out) << out.error().message();
            EXPECT_EQ(out->bytes.starts_with("AutoCAD Binary DXF"), binary) << name;
            auto back = io::source::read_source(bytes_of(out->bytes), name);
            ASSERT_TRUE(back) << name << ": " << back.error().message();
            EXPECT_NE(back->layer("\xE0\xB8\x9C\xE0\xB8\xB1\xE0\xB8\x87"), nullptr) << name;
            EXPECT_EQ(back->model.len(), d.model.len()) << name;
            files += " " + exporter_test::quoted(exporter_test::write_file(name + ".dxf", out->bytes));
        }
    }
    // Releases 2000 and 2004 are written in the drawing's code page, later ones in UTF-8.
    auto r2000 = write_with(d, "a.dxf", SaveOptions{false, Version::R2000});
    EXPECT_NE(r2000->bytes.find("\xBC\xD1\xA7"), std::string::npos);
    auto r2018 = write_with(d, "a.dxf", SaveOptions{false, Version::R2018});
    EXPECT_NE(r2018->bytes.find("\xE0\xB8\x9C\xE0\xB8\xB1\xE0\xB8\x87"), std::string::npos);

    ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3"));
    const auto audit =
        exporter_test::run("/usr/bin/python3 " + std::string(QV_SOURCE_DIR) + "/scripts/dxf_audit.py" + files);
    EXPECT_EQ(audit.status, 0) << "the independent reader (python3-ezdxf) refused:\n" << audit.output;
}

TEST(SaveDxf, TheDrawingsOwnReleaseUnlessOneIsChosen) {
    doc::Drawing d = *engine::cmd::sample_drawing();
    d.header.set("ACADVER", doc::HVal::str("AC1015"));
    EXPECT_NE(write_with(d, "plain", {})->bytes.find("AC1015"), std::string::npos);
    d.header.set("ACADVER", doc::HVal::integer(5));
    EXPECT_NE(write_with(d, "plain.dxf", {})->bytes.find("AC1032"), std::string::npos);
    EXPECT_NE(write_with(d, "plain", SaveOptions{true, std::nullopt})->bytes.find("Binary DXF"), std::string::npos);
}

TEST(SaveDxf, OtherTargets) {
    const doc::Drawing d = *engine::cmd::sample_drawing();
    struct Case {
        const char* path;
        bool binary;
        const char* error;  // empty: succeeds
    };
    const Case cases[] = {
        {"a.dwg", true, "binary output is for DXF files, not `dwg`"},
        {"a.pdf", true, "binary output is for DXF files, not `pdf`"},
        {"a.svgz", false, "unsupported file type `svgz`"},
        {"a.txt", false, "unsupported file type `txt`"},
        {"a.dwg", false, "Saving as DWG is not available yet in Tirvano; save the drawing as DXF."},
        {"a.dwt", false, "Saving as DWG is not available yet in Tirvano; save the drawing as DXF."},
        {"a.svg", false, ""},
        {"a.pdf", false, ""},
    };
    for (const Case& c : cases) {
        auto out = write_with(d, c.path, SaveOptions{c.binary, std::nullopt});
        if (*c.error == '\0') {
            EXPECT_TRUE(out) << c.path << ": " << out.error().message();
            continue;
        }
        ASSERT_FALSE(out) << c.path;
        EXPECT_EQ(out.error().message(), c.error) << c.path;
    }
    EXPECT_EQ(export_for_hook(d, "a.svgz").error(), "unsupported file type `svgz`");
    EXPECT_TRUE(export_for_hook(d, "a.dxf"));
}

TEST(SaveDxf, AFailedSaveLeavesTheOldFileInPlace) {
    const doc::Drawing d = *engine::cmd::sample_drawing();
    const auto path = exporter_test::out_dir() / "kept.svgz";
    exporter_test::write_file("kept.svgz", "old content");
    EXPECT_FALSE(export_file(d, path, std::nullopt));
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "old content");
    const auto saved = exporter_test::out_dir() / "saved.dxf";
    auto ok = save_file(d, saved, {});
    ASSERT_TRUE(ok) << ok.error().message();
    EXPECT_GT(std::filesystem::file_size(saved), 1000u);
}

TEST(ExportWindow, WindowsAreCheckedForPictureTargetsOnly) {
    const doc::Drawing d = *engine::cmd::sample_drawing();
    struct Case {
        geom::Bounds2 window;
        const char* error;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {{{0, 0}, {10, 0}}, "export window: width and height must be positive (got 10 x 0)"},
        {{{0, 0}, {2e12, 1}}, "export window: coordinates must lie within ±1e12"},
        {{{nan, 0}, {2e12, 1}}, "export window: coordinates must be finite numbers"},
        {{{0, 0}, {5e-10, 1}}, "export window: width and height must be positive (got 0.0000000005 x 1)"},
        {{{10, 10}, {0, 0}}, "export window: width and height must be positive (got -10 x -10)"},
    };
    for (const Case& c : cases) {
        auto out = write_framed(d, "w.svg", c.window);
        ASSERT_FALSE(out) << c.error;
        EXPECT_EQ(out.error().message(), c.error);
    }
    EXPECT_TRUE(write_framed(d, "w.dxf", geom::Bounds2{{10, 10}, {0, 0}}));
}

}  // namespace
}  // namespace quorvane::exporter
