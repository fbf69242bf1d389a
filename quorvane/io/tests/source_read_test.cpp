// Reading a drawing source: the content decides first, then the extension;
// the error display and the DWG worker's wording.
#include <gtest/gtest.h>

#include "quorvane/io/source/extension.hpp"
#include "quorvane/io/source/read_source.hpp"

namespace quorvane::io::source {
namespace {

constexpr std::string_view kDxf = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n11\r\n"
                                  "1\r\n21\r\n1\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";

constexpr std::string_view kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg"><line x1="0" y1="0" x2="10" y2="10"/></svg>)";

std::span<const std::byte> bytes(std::string_view s) { return {reinterpret_cast<const std::byte*>(s.data()), s.size()}; }

TEST(ReadSource, ContentThenExtensionChoosesTheReader) {
    const std::string dwg_note = "Opening DWG files is not available yet in Tirvano; save the drawing as DXF in the "
                                 "program that made it and open the DXF file.";
    struct Case {
        std::string_view data;
        const char* name;
        const char* error;  // empty: a drawing is read
    };
    const Case cases[] = {
        {kDxf, "plan.dxf", ""},
        {kDxf, "plan.DXF", ""},
        {kDxf, "plan", ""},
        {kDxf, "plan.", ""},
        {kDxf, "folder.d/.hidden", ""},
        {kDxf, "plan.dwg", ""},
        {kDxf, "plan.png", ""},
        {"AC1032 and then some", "plan.dxf", dwg_note.c_str()},
        {"AC1015", "plan.dxf", "line 1: bad group code `AC1015`"},
        {"not a drawing at all", "plan.dwg", "unsupported file type `dwg`"},
        {"abc", "PLAN.XYZ", "unsupported file type `xyz`"},
        {kSvg, "icon.svg", ""},
        {kSvg, "icon.SVGZ", ""},
    };
    for (const Case& c : cases) {
        auto d = read_source(bytes(c.data), c.name);
        if (*c.error == '\0') {
            ASSERT_TRUE(d) << c.name << ": " << d.error().message();
            EXPECT_EQ(d->model.len(), 1u) << c.name;
            continue;
        }
        ASSERT_FALSE(d) << c.name;
        EXPECT_EQ(d.error().message(), c.error) << c.name;
    }
}

TEST(ReadSource, ExtensionsOfNames) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"a/b/plan.DxF", "dxf"}, {"plan", std::nullopt}, {"..", std::nullopt},
        {".dxf", std::nullopt},  {"plan.", ""},          {"a.b.PDF", "pdf"},
        {"x.\xFF", "\xEF\xBF\xBD"},
    };
    for (const auto& [name, ext] : cases) EXPECT_EQ(extension_of(name), ext) << name;
}

TEST(ReadSource, ErrorDisplayAndWorkerWording) {
    EXPECT_EQ((IoError{"Quorvane cannot; Quorvane will not"}.message()), "Tirvano cannot; Tirvano will not");
    EXPECT_EQ(IoError::unsupported_type("pdf").message(), "unsupported file type `pdf`");
    EXPECT_EQ(IoError::unsupported_type("Quorvane").message(), "unsupported file type `Quorvane`");
    EXPECT_EQ(dwg_message("DWG: the file is 600 MiB, larger than the 512 MiB accepted by this bridge"),
              "DWG: the file is 600 MiB, larger than the 512 MiB Quorvane opens");
    EXPECT_EQ(dwg_message("types this bridge can't preserve; this bridge writes 2018; accepted for DWG conversion"),
              "types Quorvane doesn't keep; Quorvane writes 2018; Quorvane converts to DWG");
    EXPECT_FALSE(is_dwg(bytes("AC1032")));
    EXPECT_TRUE(is_dwg(bytes("AC1032x")));
    EXPECT_FALSE(is_dwg(bytes("AC10x2xx")));
}

}  // namespace
}  // namespace quorvane::io::source
