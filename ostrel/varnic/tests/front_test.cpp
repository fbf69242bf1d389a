// The writer front: the export's description becomes metadata, and every failure of
// finishing, a crash inside the library included, becomes a WriteError.
#include <gtest/gtest.h>

#include "ostrel/varnic/front.hpp"

namespace ostrel::varnic::write {
namespace {

TEST(PdfFront, EmptyTextsBecomeAbsentEntries) {
    DocumentMeta meta;
    meta.creator = "";
    meta.producer = "Tirvano";
    meta.title = "";
    meta.subject = "Plan";
    SerializeSettings s;
    s.compress_content_streams = false;
    auto w = Writer::new_with_language(s, meta, std::string());
    auto r = std::move(w).finish();
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->find("/Creator"), std::string::npos);
    EXPECT_EQ(r->find("/Title"), std::string::npos);
    EXPECT_EQ(r->find("/Lang"), std::string::npos);
    EXPECT_NE(r->find("/Subject (Plan)"), std::string::npos);
    EXPECT_NE(r->find("/Producer (Tirvano)"), std::string::npos);
}

TEST(PdfFront, FailuresBecomeWriteErrors) {
    // A library error keeps the library's own form.
    auto w = Writer::new_with_language({}, {}, std::nullopt);
    OcgId g = w.document().add_optional_content_group("A", true);
    {
        Page p = w.document().start_page();
        Surface s = p.surface();
        ASSERT_TRUE(s.start_optional_content(g));
    }
    auto r = std::move(w).finish();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, WriteError::Kind::Library);
    EXPECT_EQ(r.error().message(), "UnbalancedOptionalContent(optional content marks are not balanced)");

    // A crash's text is cut to 1024 characters, not bytes.
    std::string long_text;
    for (int i = 0; i < 2500; ++i) long_text += "\xC3\xA9x";
    WriteError e = WriteError::internal(long_text);
    EXPECT_EQ(e.message(), "PDF export failed internally: " + long_text.substr(0, 512 * 3));

    const std::pair<WriteError::Kind, std::string> texts[] = {
        {WriteError::Kind::FontTooLarge, "font exceeds the 536870912-byte embedding limit"},
        {WriteError::Kind::BadVariationCoordinates, "font variation coordinates must be finite and number at most 256"},
        {WriteError::Kind::UnreadableFont, "font could not be read for embedding"},
    };
    for (const auto& [kind, text] : texts) {
        WriteError x;
        x.kind = kind;
        EXPECT_EQ(x.message(), text);
    }
}

TEST(PdfFront, TheLargestPageIndexIsNotCountedPastTheRange) {
    auto w = Writer::new_with_language({}, {}, std::nullopt);
    {
        Page p = w.document().start_page();
        Annotation a;
        a.link.rect = Rect{0, 0, 10, 10};
        a.link.target = Destination{XyzDestination{SIZE_MAX, {0, 0}}};
        p.add_annotation(a);
    }
    auto r = std::move(w).finish();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(),
              "InvalidDestination(a destination on page 18446744073709551615 is not in the document or not finite)");
}

}  // namespace
}  // namespace ostrel::varnic::write
