#include <gtest/gtest.h>

#include "ostrel/docpath/resolve.hpp"

namespace ostrel::docpath {
namespace {

constexpr std::string_view DOC = "/Users/me/proj/plan.dwg";

struct Case {
    std::string link;
    bool with_document;
    std::string expected;  // the path, or the refusal's text
};

std::string outcome(const Case& c) {
    auto r = resolve(c.link, c.with_document ? std::optional(DOC) : std::nullopt);
    return r ? *r : std::string(refused_text(r.error()));
}

const std::string INVALID = "the path is not valid", DEVICE = "the path names a device, not a file",
                  REMOTE = "the path is on another computer", NOT_FILE = "the link is not a file path";

TEST(DocPath, AcceptedAndRefusedNames) {
    const Case cases[] = {
        {"", false, INVALID},
        {"a\tb.dwg", false, INVALID},
        {"a\xEF\xBC\x8F" "b.dwg", false, INVALID},
        {"xrefs/a.dwg", true, "/Users/me/proj/xrefs/a.dwg"},
        {"..\\a.dwg", true, "/Users/me/a.dwg"},
        {"\\Library\\a.dwg", true, "/Library/a.dwg"},
        {"/../a.dwg", false, INVALID},
        {"../a.dwg", false, "../a.dwg"},
        {"a/./b//c", false, "a/b/c"},
        {".", false, "."},
        {"a/ . /b", false, INVALID},
        {"...", false, INVALID},
        {"C:\\Drawings\\a.dwg", true, "C:\\Drawings\\a.dwg"},
        {"C:a.dwg", true, "C:a.dwg"},
        {"C:", false, "C:"},
        {"\\\\?\\C:\\a.dwg", false, "\\\\?\\C:\\a.dwg"},
        {"\\\\?\\C:", false, DEVICE},
        {"\\\\?\\Volume", false, DEVICE},
        {"\\\\.\\pipe\\x", false, DEVICE},
        {"\\\\server\\share\\a.dwg", true, REMOTE},
        {"\\\\server", true, REMOTE},
        {"CON", false, DEVICE},
        {"lpt1.txt", false, DEVICE},
        {"nul .dwg", false, DEVICE},
        {"com\xC2\xB9", false, DEVICE},
        {"dir/aux/a.dwg", false, DEVICE},
        {"COM10", false, "COM10"},
        {"console", false, "console"},
        {"file:///Users/me/a%20b.dwg", true, "/Users/me/a b.dwg"},
        {"file:///Users/me/caf%E9.dwg", true, "/Users/me/caf\xC3\xA9.dwg"},
        {"file:///Users/me/caf%C3%A9.dwg", true, "/Users/me/caf\xC3\xA9.dwg"},
        {"file:///Users/me/a.dwg?x=1#p", true, "/Users/me/a.dwg"},
        {"file://localhost/Users/me/a.dwg", true, "/Users/me/a.dwg"},
        {"file://server/a.dwg", true, REMOTE},
        {"file:", false, INVALID},
        {"file://", false, INVALID},
        {"file:///C:/a.dwg", true, "C:\\a.dwg"},
        {"file://C:/a.dwg", true, "C:\\a.dwg"},
        {"file:///C|/a.dwg", true, "C:\\a.dwg"},
        {"mailto:someone", false, NOT_FILE},
        {"vbscript:x", false, NOT_FILE},
        {"ms-settings:display", false, NOT_FILE},
        {"git+ssh:x", false, NOT_FILE},
        {"abc:/x", false, NOT_FILE},
        {"foo:bar", true, "/Users/me/proj/foo:bar"},
        {"CON:x", false, DEVICE},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c), c.expected) << c.link;
}

TEST(DocPath, SharesStayOnlyOnTheDocumentsOwnShare) {
    EXPECT_EQ(resolve("\\\\Server\\Share\\x\\a.dwg", "\\\\server\\share\\p\\plan.dwg"),
              "\\\\Server\\Share\\x\\a.dwg");
    EXPECT_EQ(resolve("x\\a.dwg", "\\\\server\\share\\p\\plan.dwg"), "\\\\server\\share\\p\\x\\a.dwg");
    EXPECT_EQ(resolve("\\\\other\\share\\a.dwg", "\\\\server\\share\\p\\plan.dwg").error(), Refused::Remote);
    EXPECT_EQ(resolve("d:a.dwg", "D:\\work\\plan.dwg"), "D:\\work\\a.dwg");
}

}  // namespace
}  // namespace ostrel::docpath
