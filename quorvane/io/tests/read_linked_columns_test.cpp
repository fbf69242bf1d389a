// MText columns kept apart in files before release 2018: a main MTEXT whose
// "ACAD" extended data holds the settings and names the MTEXT records of its
// further columns. They are read as one MText and stay one over saves.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/write.hpp"

namespace quorvane::io {
namespace {

using ostrel::dxf::version::Version;

std::string dxf(const std::vector<std::pair<int, std::string>>& pairs) {
    std::string out;
    for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

std::vector<std::pair<int, std::string>> mtext(const std::string& handle, double x, const std::string& text) {
    return {{0, "MTEXT"}, {5, handle}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"}, {10, std::to_string(x)},
            {20, "0"}, {30, "0"}, {40, "1"}, {41, "20"}, {46, "50"}, {71, "1"}, {1, text}};
}

// A static three-column text with a rotation, its second and third columns
// in records of their own.
std::string linked_file() {
    std::vector<std::pair<int, std::string>> p{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1021"},
                                               {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}};
    auto main = mtext("2D", 0, "one");
    main.insert(main.end(), {{50, "30"},
                             {1001, "ACAD"},
                             {1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN"},
                             {1070, "75"}, {1070, "1"}, {1070, "79"}, {1070, "0"}, {1070, "76"}, {1070, "3"},
                             {1070, "78"}, {1070, "0"}, {1070, "48"}, {1040, "20.0"}, {1070, "49"}, {1040, "1.5"},
                             {1000, "ACAD_MTEXT_COLUMN_INFO_END"},
                             {1000, "ACAD_MTEXT_COLUMNS_BEGIN"},
                             {1070, "47"}, {1070, "3"}, {1005, "2E"}, {1005, "2F"},
                             {1000, "ACAD_MTEXT_COLUMNS_END"},
                             {1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN"},
                             {1070, "46"}, {1040, "50.0"},
                             {1000, "ACAD_MTEXT_DEFINED_HEIGHT_END"}});
    p.insert(p.end(), main.begin(), main.end());
    for (const auto& part : {mtext("2E", 21.5, "two"), mtext("2F", 43, "three"), mtext("30", 90, "alone")})
        p.insert(p.end(), part.begin(), part.end());
    p.insert(p.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    return dxf(p);
}

doc::Drawing read(const std::string& bytes) {
    auto r = dxf_read::read_budgeted(std::as_bytes(std::span{bytes.data(), bytes.size()}));
    EXPECT_TRUE(r) << (r ? "" : r.error().message());
    return r ? std::move(r->drawing) : doc::Drawing::bare();
}

std::vector<doc::MText> texts(const doc::Drawing& d) {
    std::vector<doc::MText> out;
    for (const doc::Entity& e : d.model)
        if (const auto* m = doc::kind_if<doc::MText>(e.kind)) out.push_back(*m);
    return out;
}

TEST(ReadLinkedColumns, ColumnsKeptApartAreOneTextOverSaves) {
    const doc::Drawing first = read(linked_file());
    const auto got = texts(first);
    ASSERT_EQ(got.size(), 2u);
    const doc::MText& m = got[0];
    EXPECT_EQ(m.contents, "one\\Ntwo\\Nthree");
    ASSERT_TRUE(m.columns);
    EXPECT_EQ(m.columns->kind, doc::MTextColumnType::Static);
    EXPECT_EQ(m.columns->count, 3u);
    EXPECT_EQ(m.columns->height, 50.0);
    EXPECT_EQ(m.columns->gutter, 1.5);
    EXPECT_EQ(m.width, 20.0);
    EXPECT_NEAR(m.rotation, 3.141592653589793 / 6, 1e-12);
    EXPECT_FALSE(got[1].columns);
    // The settings are the entity's now; none of them stays behind as kept data.
    for (const doc::Entity& e : first.model) EXPECT_TRUE(e.common.xdata.empty()) << e.handle.hex();

    for (const Version release : {Version::R2000, Version::R2013, Version::R2018}) {
        const auto tags = dxf_write::sections::tags_for(first, release, release, false);
        const doc::Drawing back = read(ostrel::dxf::ascii(tags, ostrel::dxf::TextMode::utf8()));
        const auto again = texts(back);
        ASSERT_EQ(again.size(), 2u) << ostrel::dxf::version::display(release);
        doc::MText same = again[0];
        EXPECT_NEAR(same.rotation, m.rotation, 1e-12);
        same.rotation = m.rotation;  // through degrees and back
        EXPECT_EQ(same, m) << ostrel::dxf::version::display(release);
    }
}

}  // namespace
}  // namespace quorvane::io
