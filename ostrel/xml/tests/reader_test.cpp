#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel/xml/reader.hpp"

namespace {

using namespace ostrel::xml;

// Records every tag as one line: "<name a=v>", "<name/>" or "</name>".
struct Recorder final : Handler {
    std::vector<std::string> seen;
    std::optional<std::string> stop_at;

    std::string tag(std::string_view name, Attributes attrs, const char* close) {
        std::string s = "<" + std::string(name);
        for (const Attribute& a : attrs) s += " " + std::string(a.name) + "=" + std::string(a.value);
        return s + close;
    }
    std::optional<std::string> start(std::string_view name, Attributes attrs) override {
        seen.push_back(tag(name, attrs, ">"));
        if (stop_at && name == *stop_at) return "stopped";
        return std::nullopt;
    }
    std::optional<std::string> empty(std::string_view name, Attributes attrs) override {
        seen.push_back(tag(name, attrs, "/>"));
        return std::nullopt;
    }
    std::optional<std::string> end(std::string_view name) override {
        seen.push_back("</" + std::string(name) + ">");
        return std::nullopt;
    }
};

TEST(XmlReader, ReportsTagsWithUnescapedAttributes) {
    Recorder r;
    ASSERT_TRUE(read("\xEF\xBB\xBF<?xml version='1.0'?><!-- c --><a x='1 &amp;&#x41;&#10;'><b y=\"&lt;\"/>text"
                     "<![CDATA[<no/>]]><i:c/></a>",
                     r));
    EXPECT_EQ(r.seen, (std::vector<std::string>{"<a x=1 &A\n>", "<b y=</>", "<i:c/>", "</a>"}));

    Recorder empty;
    EXPECT_TRUE(read("", empty));
    EXPECT_TRUE(empty.seen.empty());

    // A public DTD that is named but never loaded reads as usual.
    Recorder dtd;
    EXPECT_TRUE(read("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                     "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg/>",
                     dtd));
    EXPECT_EQ(dtd.seen, (std::vector<std::string>{"<svg/>"}));
}

TEST(XmlReader, RefusesHostileDocuments) {
    std::string laughs = "<?xml version='1.0'?><!DOCTYPE l [<!ENTITY l0 'ha'>";
    for (int i = 1; i < 30; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " '" + std::string(10, ' ') + "'>";
    laughs += "]><l>&l29;</l>";
    std::string deep;
    for (std::size_t i = 0; i <= MAX_DEPTH; ++i) deep += "<a>";
    const std::string huge = "<a v='" + std::string(MAX_ATTRIBUTE_BYTES + 1, 'x') + "'/>";

    const struct {
        std::string text;
        std::string starts;
    } cases[] = {
        {laughs, "the document declares entities, which are not read"},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>",
         "the document declares entities, which are not read"},
        {"<!DOCTYPE a [<!ENTITY % p SYSTEM 'http://example.invalid/x'> %p;]><a/>",
         "the document declares entities, which are not read"},
        {"<a>&undefined;</a>", "undefined entity"},
        {deep, "elements are nested more than 4096 deep"},
        {huge, "an attribute value is longer than 33554432 bytes"},
        {"<a><b></a>", "mismatched tag"},
        {"<a>", "no element found"},
        {"<a x='1' x='2'/>", "duplicate attribute"},
    };
    for (const auto& c : cases) {
        Recorder r;
        auto res = read(c.text, r);
        ASSERT_FALSE(res) << c.text.substr(0, 80);
        EXPECT_FALSE(res.error().from_handler);
        EXPECT_EQ(res.error().text.rfind(c.starts, 0), 0u) << res.error().text;
    }
}

TEST(XmlReader, HandlerErrorStopsTheReading) {
    Recorder r;
    r.stop_at = "b";
    auto res = read("<a><b/><b></b><c/></a>", r);
    ASSERT_FALSE(res);
    EXPECT_TRUE(res.error().from_handler);
    EXPECT_EQ(res.error().text, "stopped");
    EXPECT_EQ(r.seen.back(), "<b>");
    EXPECT_EQ(r.seen.size(), 3u);
}

}  // namespace
