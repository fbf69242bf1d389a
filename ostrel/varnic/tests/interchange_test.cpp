// Optional content groups, links, destinations, outline, page labels and metadata, read
// back through outside readers.
#include <gtest/gtest.h>

#include "ostrel/varnic/document.hpp"
#include "pdf_check.hpp"

namespace ostrel::varnic {
namespace {

std::string finish_checked(Document&& d, std::string_view name) {
    auto r = std::move(d).finish();
    EXPECT_TRUE(r) << (r ? "" : r.error().message());
    if (!r) return {};
    std::string path = varnic_test::write_pdf(name, *r);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    return path;
}

SerializeSettings plain() {
    SerializeSettings s;
    s.compress_content_streams = false;
    return s;
}

TEST(PdfInterchange, OptionalContentGroupsAreListedByName) {
    Document d(plain());
    OcgId walls = d.add_optional_content_group("Walls", true);
    OcgId notes = d.add_optional_content_group("Notes \xC3\xA9t\xC3\xA9", false);
    {
        Page p = d.start_page();
        Surface s = p.surface();
        for (OcgId g : {walls, notes, walls}) {
            ASSERT_TRUE(s.start_optional_content(g));
            ASSERT_TRUE(s.draw_path(Path::rect(10, 10, 50, 50)));
            ASSERT_TRUE(s.end_optional_content());
        }
    }
    std::string path = finish_checked(std::move(d), "layers");
    auto show = varnic_test::run("mutool show '" + path + "' trailer/Root/OCProperties");
    EXPECT_NE(show.output.find("/OFF"), std::string::npos) << show.output;
    // mutool counts array elements from 1.
    auto first = varnic_test::run("mutool show '" + path + "' trailer/Root/OCProperties/OCGs/1");
    EXPECT_NE(first.output.find("/Name (Walls)"), std::string::npos) << first.output;
    auto second = varnic_test::run("mutool show '" + path + "' trailer/Root/OCProperties/OCGs/2");
    EXPECT_NE(second.output.find("/Name <FEFF004E006F007400650073002000E9007400E9>"), std::string::npos) << second.output;
}

TEST(PdfInterchange, UnclosedOptionalContentFailsTheDocument) {
    Document d(plain());
    OcgId g = d.add_optional_content_group("A", true);
    {
        Page p = d.start_page();
        Surface s = p.surface();
        s.set_location(9);
        ASSERT_TRUE(s.start_optional_content(g));
    }
    auto r = std::move(d).finish();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "optional content marks are not balanced at location 9");
}

TEST(PdfInterchange, LinksDestinationsOutlineAndLabelsReadBack) {
    Document d(plain());
    Metadata m;
    m.title = "Sheets";
    m.authors = std::vector<std::string>{"A", "B"};
    m.language = "en";
    d.set_metadata(m);
    for (int i = 0; i < 3; ++i) {
        PageSettings ps = PageSettings::with_size(400, 300);
        ps.label.prefix = "S-";
        ps.label.style = NumberingStyle::Arabic;
        ps.label.start = static_cast<std::uint32_t>(i + 1);
        Page p = d.start_page(ps);
        Annotation link;
        link.link.rect = Rect{10, 10, 110, 30};
        link.link.target = Destination{NamedDestination{i == 0 ? "last" : "first", {i == 0 ? 2u : 0u, {0, 0}}}};
        link.alt = "go";
        p.add_annotation(link);
        Annotation web;
        web.link.rect = Rect{10, 50, 110, 70};
        web.link.target = Action{UriAction{"https://example.org/x"}};
        web.link.border = LinkBorder{Color::rgb8(255, 0, 0), 2};
        p.add_annotation(web);
        Surface s = p.surface();
        ASSERT_TRUE(s.draw_path(Path::rect(0, 0, 20, 20)));
    }
    Outline o;
    OutlineNode first{{}, "First sheet", {0, {0, 0}}, true};
    first.children.push_back({{}, "Detail", {0, {100, 100}}, false});
    o.children.push_back(first);
    o.children.push_back({{}, "Third sheet", {2, {0, 0}}, false});
    d.set_outline(o);
    std::string path = finish_checked(std::move(d), "links_outline_labels");

    auto outline = varnic_test::run("mutool show '" + path + "' outline");
    EXPECT_NE(outline.output.find("First sheet"), std::string::npos) << outline.output;
    EXPECT_NE(outline.output.find("Detail"), std::string::npos);
    EXPECT_NE(outline.output.find("Third sheet"), std::string::npos);
    auto dests = varnic_test::run("pdfinfo -dests '" + path + "'");
    EXPECT_NE(dests.output.find("\"first\""), std::string::npos) << dests.output;
    EXPECT_NE(dests.output.find("\"last\""), std::string::npos);
    auto labels = varnic_test::run("pdfinfo -l 3 '" + path + "'");
    EXPECT_NE(labels.output.find(" Sheets\n"), std::string::npos) << labels.output;
    EXPECT_NE(labels.output.find(" A, B\n"), std::string::npos);
    auto json = varnic_test::run("qpdf --json --json-key=pagelabels '" + path + "'");
    EXPECT_NE(json.output.find("\"/P\": \"u:S-\""), std::string::npos) << json.output;
    auto annots = varnic_test::run("qpdf --show-object=1 --show-object=2 '" + path + "'");
    (void)annots;
    std::string bytes = varnic_test::run("cat '" + path + "'").output;
    EXPECT_NE(bytes.find("/Rect [10 270 110 290]"), std::string::npos);
    EXPECT_NE(bytes.find("/Border [0 0 2]/C [1 0 0]"), std::string::npos);
    EXPECT_NE(bytes.find("/Border [0 0 0]/Dest (last)"), std::string::npos);
}

TEST(PdfInterchange, LinkAndDestinationFailures) {
    struct Case {
        const char* name;
        std::function<void(Document&)> build;
        std::string message;
    };
    auto link_to = [](Document& d, Destination dest, std::optional<Rect> rect) {
        Page p = d.start_page();
        Annotation a;
        a.link.rect = rect;
        a.link.target = dest;
        a.location = 5;
        p.add_annotation(a);
    };
    const Case cases[] = {
        {"no rectangle", [&](Document& d) { link_to(d, XyzDestination{0, {0, 0}}, std::nullopt); },
         "a link annotation has no finite bounding box at location 5"},
        {"page out of range", [&](Document& d) { link_to(d, XyzDestination{3, {0, 0}}, Rect{0, 0, 1, 1}); },
         "a destination on page 4 is not in the document or not finite"},
        {"duplicate name",
         [&](Document& d) {
             link_to(d, NamedDestination{"n", {0, {0, 0}}}, Rect{0, 0, 1, 1});
             link_to(d, NamedDestination{"n", {0, {1, 0}}}, Rect{0, 0, 1, 1});
         },
         "duplicate named destination: n"},
    };
    for (const auto& c : cases) {
        Document d(plain());
        c.build(d);
        auto r = std::move(d).finish();
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().message(), c.message) << c.name;
    }
}

TEST(PdfInterchange, PageLabelRanges) {
    struct Case {
        std::vector<PageLabel> labels;
        std::size_t ranges;
    };
    auto d = [](std::optional<std::uint32_t> start) {
        return PageLabel{NumberingStyle::Arabic, std::nullopt, start};
    };
    const Case cases[] = {
        {{d(1), d(2), d(3)}, 1},
        {{d(5), d(4)}, 2},
        {std::vector<PageLabel>(10, PageLabel{NumberingStyle::LowerRoman, std::nullopt, std::nullopt}), 1},
        {{d(1), PageLabel{}, d(1)}, 3},
    };
    for (const auto& c : cases) {
        Document doc(plain());
        for (const auto& l : c.labels) {
            PageSettings ps;
            ps.label = l;
            doc.start_page(ps);
        }
        auto r = std::move(doc).finish();
        ASSERT_TRUE(r);
        std::size_t n = 0;
        for (auto p = r->find("/Type /PageLabel"); p != std::string::npos; p = r->find("/Type /PageLabel", p + 1)) ++n;
        EXPECT_EQ(n, c.ranges);
    }
}

}  // namespace
}  // namespace ostrel::varnic
