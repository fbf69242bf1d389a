// Tagged documents: the structure tree leads from elements to marked content and links.
#include <gtest/gtest.h>

#include "ostrel/varnic/document.hpp"
#include "pdf_check.hpp"
#include "shaping.hpp"

namespace ostrel::varnic {
namespace {

const char* kLatin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

TagGroup group(TagKind kind, std::uint16_t level = 1) {
    TagGroup g;
    g.kind = kind;
    g.level = level;
    return g;
}

// A heading, a paragraph and a link on one page, under PDF/UA-1.
std::expected<std::string, VarnicError> accessible_document(bool with_outline) {
    SerializeSettings s;
    s.validators.ua = Accessibility::UA1;
    s.compress_content_streams = false;
    Document d(s);
    Metadata m;
    m.title = "Tagged sheet";
    m.language = "en";
    d.set_metadata(m);
    auto font = varnic_test::load_font(kLatin);
    EXPECT_TRUE(font);
    TagTree tree;
    tree.lang = "en";
    {
        Page p = d.start_page(PageSettings::with_size(400, 300));
        Annotation link;
        link.link.rect = Rect{20, 120, 200, 140};
        link.link.target = Action{UriAction{"https://example.org/"}};
        link.alt = "Example site";
        p.add_annotation(link);
        Surface surface = p.surface();
        surface.set_fill(Fill{});
        auto write = [&](std::string_view tag, const std::string& text, float y) {
            auto id = surface.start_tagged(tag);
            auto run = varnic_test::shape(*font, text);
            EXPECT_TRUE(surface.draw_glyphs(20, y, 16, run, *font, text));
            surface.end_tagged();
            return *id;
        };
        TagGroup h1 = group(TagKind::Hn, 1);
        h1.title = "Plan";
        h1.children.push_back(TagIdentifier{write("H1", "Plan", 40)});
        TagGroup para = group(TagKind::P);
        para.children.push_back(TagIdentifier{write("P", "Walls and doors.", 80)});
        TagGroup lnk = group(TagKind::Link);
        lnk.children.push_back(TagIdentifier{write("Link", "Example", 135)});
        lnk.children.push_back(TagIdentifier{AnnotationIdentifier{0, 0}});
        tree.children = {h1, para, lnk};
    }
    d.set_tag_tree(tree);
    if (with_outline) {
        Outline o;
        o.children.push_back({{}, "Plan", {0, {0, 0}}, true});
        d.set_outline(o);
    }
    return std::move(d).finish();
}

TEST(PdfTagging, AnAccessibleDocumentFinishesWithItsStructureTree) {
    auto r = accessible_document(true);
    ASSERT_TRUE(r) << r.error().debug();
    std::string path = varnic_test::write_pdf("tagged", *r);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    auto info = varnic_test::run("pdfinfo '" + path + "'");
    EXPECT_NE(info.output.find("Tagged:          yes"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Metadata Stream: yes"), std::string::npos);
    auto root = varnic_test::run("mutool show '" + path + "' trailer/Root/StructTreeRoot");
    EXPECT_NE(root.output.find("/ParentTree"), std::string::npos) << root.output;
    EXPECT_NE(root.output.find("/ParentTreeNextKey 2"), std::string::npos) << root.output;
    for (const char* needle : {"/S /H1", "/S /P", "/S /Link", "/Type /OBJR", "/StructParents 0", "/StructParent 1", "/Tabs /S"})
        EXPECT_NE(r->find(needle), std::string::npos) << needle;
}

TEST(PdfTagging, BreakingTheAccessibilityLevelListsTheProblems) {
    auto r = accessible_document(false);
    ASSERT_FALSE(r);
    ASSERT_EQ(r.error().kind, VarnicError::Kind::Validation);
    ASSERT_EQ(r.error().errors.size(), 1u);
    EXPECT_EQ(r.error().errors[0].first.kind, ValidationKind::MissingDocumentOutline);
}

TEST(PdfTagging, TreeErrors) {
    struct Case {
        const char* name;
        std::function<TagTree()> tree;
        std::string message;
    };
    auto leaf = [](std::size_t page, std::uint32_t mcid) { return Node{TagIdentifier{PageTagIdentifier{page, mcid}}}; };
    auto with_id = [](Node child, std::uint8_t id) {
        TagGroup g = group(TagKind::P);
        g.id = std::vector<std::uint8_t>{id};
        g.children.push_back(std::move(child));
        return Node{g};
    };
    const Case cases[] = {
        {"duplicate id", [&] { return TagTree{{with_id(leaf(0, 0), 7), with_id(leaf(0, 1), 7)}, {}}; },
         "duplicate tag id TagId([7])"},
        {"unknown header",
         [&] {
             TagGroup th = group(TagKind::TH);
             th.headers = std::vector<std::vector<std::uint8_t>>{{9}};
             th.location = 3;
             th.children = {leaf(0, 0), leaf(0, 1)};
             return TagTree{{Node{th}}, {}};
         },
         "unknown tag id TagId([9]) at location 3"},
        {"missing page", [&] { return TagTree{{with_id(leaf(4, 0), 1), leaf(0, 0), leaf(0, 1)}, {}}; },
         "tag tree contains identifier from page 5, but document only has 1 pages"},
        {"layout box off the pages",
         [&] {
             TagGroup fig = group(TagKind::Div);
             fig.layout.bbox = LayoutBox{1, 0, 0, 5, 5};
             fig.children = {leaf(0, 0), leaf(0, 1)};
             return TagTree{{Node{fig}}, {}};
         },
         "tag tree contains bounding box with page index 1, but document only has 1 pages"},
        {"content left out", [&] { return TagTree{{leaf(0, 0)}, {}}; },
         "page tag identifier PageTagIdentifier { page_index: 0, mcid: 1 } doesn't appear in the tag tree"},
    };
    for (const auto& c : cases) {
        SerializeSettings s;
        s.enable_tagging = true;
        Document d(s);
        {
            Page p = d.start_page();
            Surface surface = p.surface();
            for (int i = 0; i < 2; ++i) {
                surface.start_tagged("P");
                ASSERT_TRUE(surface.draw_path(Path::rect(0, 0, 5, 5)));
                surface.end_tagged();
            }
        }
        d.set_tag_tree(c.tree());
        auto r = std::move(d).finish();
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().message(), c.message) << c.name;
    }
}

// A page of three tagged rectangles under the given tree; the finished document.
std::expected<std::string, VarnicError> three_leaf_document(PdfVersion v, const TagTree& tree, bool ua = false) {
    SerializeSettings s;
    s.enable_tagging = true;
    s.pdf_version = v;
    if (ua) s.validators.ua = Accessibility::UA1;
    Document d(s);
    {
        Page p = d.start_page(PageSettings::with_size(200, 100));
        Surface surface = p.surface();
        for (int i = 0; i < 3; ++i) {
            surface.start_tagged("P");
            EXPECT_TRUE(surface.draw_path(Path::rect(10.0f * i, 0, 5, 5)));
            surface.end_tagged();
        }
    }
    d.set_tag_tree(tree);
    return std::move(d).finish();
}

Node leaf(std::uint32_t mcid) { return Node{TagIdentifier{PageTagIdentifier{0, mcid}}}; }

// A numbered list around the first leaf and a one-row table around the other two.
TagTree list_and_table(std::optional<TableHeaderScope> scope) {
    TagGroup li = group(TagKind::LI);
    li.children = {leaf(0)};
    TagGroup list = group(TagKind::L);
    list.list_numbering = ListNumbering::Decimal;
    list.children = {Node{li}};
    TagGroup th = group(TagKind::TH);
    th.id = std::vector<std::uint8_t>{'h'};
    th.scope = scope;
    th.row_span = 2;
    th.layout.bbox = LayoutBox{0, 10, 20, 30, 40};
    th.layout.border_thickness = Sides<float>::all(1);
    th.layout.padding = Sides<float>{1, 1, 2, 1};
    th.layout.column_count = 2;
    th.children = {leaf(1)};
    TagGroup td = group(TagKind::TD);
    td.headers = std::vector<std::vector<std::uint8_t>>{{'h'}};
    td.lang = "en";
    td.children = {leaf(2)};
    TagGroup tr = group(TagKind::TR);
    tr.children = {Node{th}, Node{td}};
    TagGroup table = group(TagKind::Table);
    table.summary = "Rooms";
    table.children = {Node{tr}};
    return TagTree{{Node{list}, Node{table}}, "en"};
}

TEST(PdfTagging, ListTableAndLayoutAttributesFollowTheirVersions) {
    auto r = three_leaf_document(PdfVersion::Pdf17, list_and_table(TableHeaderScope::Column));
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(varnic_test::check_pdf(varnic_test::write_pdf("tag_attributes", *r)), "");
    const char* present[] = {
        "/A [<</O /List /ListNumbering /Decimal>>]",
        "/A [<</O /Table /Summary (Rooms)>>]",
        // The box turns to PDF space on the 100-high page; equal sides are one number.
        "/A [<</O /Table /Scope /Column /RowSpan 2>><</O /Layout /BBox [10 60 30 80]/BorderThickness 1 "
        "/Padding [1 1 2 1]/ColumnCount 2>>]",
        "/Lang (en)/A [<</O /Table /Headers [(h)]>>]",
    };
    for (const char* p : present) EXPECT_NE(r->find(p), std::string::npos) << p;
    // Plain elements carry no attribute array.
    std::size_t li = r->find("/S /LI");
    ASSERT_NE(li, std::string::npos);
    EXPECT_EQ(r->substr(li, r->find("endobj", li) - li).find("/A "), std::string::npos);

    // PDF 1.4 knows none of the table entries and no column count; a row scope it
    // cannot write is a finding, a column scope is quietly left out.
    auto old = three_leaf_document(PdfVersion::Pdf14, list_and_table(TableHeaderScope::Column));
    ASSERT_TRUE(old) << old.error().message();
    for (const char* gone : {"/Summary", "/Scope", "/Headers", "/ColumnCount", "/Padding"})
        EXPECT_EQ(old->find(gone), std::string::npos) << gone;
    EXPECT_NE(old->find("/RowSpan 2>><</O /Layout /BBox [10 60 30 80]>>]"), std::string::npos);
    auto kinds_of = [](const std::expected<std::string, VarnicError>& doc) {
        std::vector<ValidationKind> kinds;
        if (!doc)
            for (const auto& [e, v] : doc.error().errors) kinds.push_back(e.kind);
        return kinds;
    };
    auto has_newer = [&](std::optional<TableHeaderScope> scope) {
        auto k = kinds_of(three_leaf_document(PdfVersion::Pdf14, list_and_table(scope), true));
        return std::find(k.begin(), k.end(), ValidationKind::RequiresNewerPdfVersion) != k.end();
    };
    EXPECT_TRUE(has_newer(TableHeaderScope::Row));
    EXPECT_FALSE(has_newer(TableHeaderScope::Column));
}

}  // namespace
}  // namespace ostrel::varnic
