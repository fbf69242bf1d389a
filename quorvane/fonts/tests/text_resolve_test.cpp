// Resolving a text style's font names: TrueType, SHX (with the alternative-font setting)
// and the stroke font. The SHX fonts are written into a folder handed to the process-wide
// SHX table; their names are unusual so that no TrueType file resembles them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ostrel/shx/table.hpp"
#include "quorvane/fonts/fallback.hpp"
#include "quorvane/fonts/shx_text.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/fonts/ttf_match.hpp"

namespace quorvane::fonts {
namespace {

namespace fs = std::filesystem;
using Encoding = shx::text::Encoding;
using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put_text(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

// One definition: a name, its NUL, then the program (or the font-info values for code 0).
struct Def {
    std::uint16_t code;
    Bytes bytes;
};

Def def(std::uint16_t code, std::string_view name, const Bytes& program) {
    Def d{code, {}};
    put_text(d.bytes, name);
    d.bytes.push_back(0);
    d.bytes.insert(d.bytes.end(), program.begin(), program.end());
    return d;
}

// A shape file with a font-info record and one shape (a line up), for the letter A. A dual
// font has vertical variants.
Bytes shape_font(std::string_view name, bool dual = false) {
    std::vector<Def> defs = {def(0, name, {8, 2, static_cast<std::uint8_t>(dual ? 2 : 0)}), def(65, "A", {0x01, 0x14, 0x00})};
    Bytes b;
    put_text(b, std::string_view("AutoCAD-86 shapes 1.0\r\n\x1a", 24));
    put16(b, 0);
    put16(b, 65);
    put16(b, static_cast<std::uint32_t>(defs.size()));
    for (const auto& d : defs) {
        put16(b, d.code);
        put16(b, static_cast<std::uint32_t>(d.bytes.size()));
    }
    for (const auto& d : defs) b.insert(b.end(), d.bytes.begin(), d.bytes.end());
    return b;
}

// A big font with one escape range (lead bytes 0xA1 to 0xFE) and one character.
Bytes big_font(std::string_view name) {
    std::vector<Def> defs = {def(0, name, {8, 0, 0, 8, 0}), def(0xA1A1, "a1a1", {0x01, 0x14, 0x00})};
    Bytes b;
    put_text(b, std::string_view("AutoCAD-86 bigfont 1.0\r\n\x1a", 25));
    put16(b, static_cast<std::uint32_t>(defs.size()));
    put16(b, static_cast<std::uint32_t>(defs.size()));
    put16(b, 1);
    put16(b, 0xA1);
    put16(b, 0xFE);
    auto offset = static_cast<std::uint32_t>(b.size() + 8 * defs.size());
    for (const auto& d : defs) {
        put16(b, d.code);
        put16(b, static_cast<std::uint32_t>(d.bytes.size()));
        put16(b, offset & 0xFFFF);
        put16(b, offset >> 16);
        offset += static_cast<std::uint32_t>(d.bytes.size());
    }
    for (const auto& d : defs) b.insert(b.end(), d.bytes.begin(), d.bytes.end());
    return b;
}

void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class TextFontResolve : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("qv_fonts1_resolve_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        write_file(dir_ / "qvzzmain.shx", shape_font("main"));
        write_file(dir_ / "qvzzalt.shx", shape_font("alt"));
        write_file(dir_ / "qvzzdual.shx", shape_font("dual", true));
        write_file(dir_ / "qvzzkor.shx", big_font("kor"));
        write_file(dir_ / "qvzzbig5.shx", big_font("big5"));
        ostrel::shx::table::add_dir(dir_);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void SetUp() override { saved_alt_ = ttf::font_alt(); }
    void TearDown() override { ttf::set_font_alt(saved_alt_); }

    static std::shared_ptr<const ostrel::shx::ShxFont> shx(std::string_view name) {
        return ostrel::shx::table::find(name);
    }

    static inline fs::path dir_;
    std::string saved_alt_;
};

TEST_F(TextFontResolve, ShxAndStrokeChoices) {
    struct Case {
        const char* font;
        const char* big;
        const char* alt;
        const char* want_main;  // nullptr: no main font; "" : not an SHX result at all
        const char* want_big;
        std::optional<Encoding> code_page;
    };
    const std::vector<Case> cases = {
        // The stroke font's name wins over an alternative SHX font.
        {" quorvane STROKE ", "", "qvzzalt", "", nullptr, {}},
        {"QUORVANE STROKE", "  ", "qvzzalt,qvzzbig5", "", nullptr, {}},
        // ... but a findable big font still makes an SHX text without main font.
        {"Quorvane Stroke", "qvzzkor", "", nullptr, "qvzzkor", Encoding::EucKr},
        {"qvzzmain", "qvzzkor", "qvzzalt,qvzzbig5", "qvzzmain", "qvzzkor", Encoding::EucKr},
        {" qvzzmain.SHX ", "", "", "qvzzmain", nullptr, Encoding::Gbk},
        // The alternative's main part stands in for a missing font; its big part only for
        // a big font that was named and not found, and then it names the code page.
        {"qvzznone", "", " qvzzalt , qvzzbig5 ", "qvzzalt", nullptr, Encoding::Gbk},
        {"qvzznone", "qvzznobig", "qvzzalt,qvzzbig5", "qvzzalt", "qvzzbig5", Encoding::Big5},
        {"qvzznone", "qvzznobig", "qvzzalt", "qvzzalt", nullptr, Encoding::Gbk},
        {"qvzznone", "", "", "", nullptr, {}},
        {"qvzznone.shx", "qvzznobig", "", "", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " / " + c.big + " / " + c.alt);
        ttf::set_font_alt(c.alt);
        TextFont f = TextFont::resolve_style(c.font, c.big, false);
        if (std::string_view(c.want_main ? c.want_main : "x").empty()) {
            EXPECT_TRUE(f.is_stroke());
            continue;
        }
        ASSERT_NE(f.shx(), nullptr);
        const auto& t = *f.shx()->text;
        EXPECT_EQ(t.main_font(), c.want_main ? shx(c.want_main) : nullptr);
        EXPECT_EQ(t.big_font(), c.want_big ? shx(c.want_big) : nullptr);
        EXPECT_EQ(t.code_page(), *c.code_page);
    }
}

TEST_F(TextFontResolve, VerticalFlagReachesTheShaper) {
    ttf::set_font_alt("");
    auto f = TextFont::resolve_style("qvzzdual", "", true);
    ASSERT_NE(f.shx(), nullptr);
    EXPECT_TRUE(f.shx()->text->vertical());
    EXPECT_FALSE(TextFont::resolve_style("qvzzdual", "", false).shx()->text->vertical());
}

TEST_F(TextFontResolve, TrueTypeFacesComeFirstAndLast) {
    auto dejavu = ttf::find("DejaVu Sans");
    if (!dejavu) GTEST_SKIP() << "DejaVu Sans is not installed";
    ttf::set_font_alt("DejaVu Sans");
    auto direct = TextFont::resolve_style("DejaVu Sans", "qvzzkor", false);
    ASSERT_NE(direct.ttf(), nullptr);
    EXPECT_EQ(direct.ttf()->face, *dejavu);
    // The TrueType alternative comes after the SHX files and the stroke font's name.
    auto alt = TextFont::resolve_style("qvzznone", "", false);
    ASSERT_NE(alt.ttf(), nullptr);
    EXPECT_EQ(alt.ttf()->face, *dejavu);
    EXPECT_NE(TextFont::resolve_style("qvzzmain", "", false).shx(), nullptr);
    EXPECT_TRUE(TextFont::resolve_style("Quorvane Stroke", "", false).is_stroke());
}

}  // namespace
}  // namespace quorvane::fonts
