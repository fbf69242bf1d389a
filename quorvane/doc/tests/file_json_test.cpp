#include "quorvane/doc/store/file_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::doc {
namespace {

// A small record standing for any data file kind.
struct Sheet {
    std::string name;
    double width = 1.0;
    bool operator==(const Sheet&) const = default;
    static constexpr std::string_view record_name = "Sheet";
    static constexpr auto fields() {
        return record::fields(record::field("name", &Sheet::name), record::field("width", &Sheet::width, record::dflt));
    }
};

constexpr VersionedFile SHEETS{"sheet list", "quorvaneSheets", 2, 64};

// The rules every versioned data file shares: its size, that it parses, its
// format marker and version, then the record; each refusal one sentence.
TEST(VersionedFileTest, SizeMarkerVersionAndRecord) {
    const std::string no_marker = "not a Quorvane sheet list (no `quorvaneSheets`)";
    struct Case {
        std::string text;
        std::string message;   // empty: read, as `want`
        bool prefix = false;   // the message only begins so: the rest is the JSON reader's
        Sheet want{};
    };
    const std::vector<Case> cases{
        {R"({"quorvaneSheets":1,"name":"a"})", "", false, Sheet{"a", 1.0}},
        {R"({"quorvaneSheets":2,"name":"a","width":3})", "", false, Sheet{"a", 3.0}},
        {R"({"quorvaneSheets":"x","name":"a","name":"b","quorvaneSheets":1})", "", false, Sheet{"b", 1.0}},
        {R"({"quorvaneSheets":1,"name":"a"})" + std::string(33, ' '), "", false, Sheet{"a", 1.0}},  // 64 bytes
        {std::string(65, ' '), "the sheet list file is too large"},
        {std::string(60, ' ') + R"({"quorvaneSheets":1,"name":"a"})", "the sheet list file is too large"},
        {"", "not a Quorvane sheet list: ", true},
        {R"({"quorvaneSheets":1} x)", "not a Quorvane sheet list: ", true},
        {"[[[[[[", "not a Quorvane sheet list: ", true},
        {R"({"name":"a"})", no_marker},
        {R"({"QuorvaneSheets":1})", no_marker},
        {R"({"quorvaneSheets":"1"})", no_marker},
        {R"({"quorvaneSheets":1.0})", no_marker},
        {R"({"quorvaneSheets":1e0})", no_marker},
        {R"({"quorvaneSheets":-1})", no_marker},
        {R"([1])", no_marker},
        {R"({"quorvaneSheets":0})", "sheet list format version 0 is not one this Quorvane reads"},
        {R"({"quorvaneSheets":3})", "sheet list format version 3 is newer than this Quorvane reads"},
        {R"({"quorvaneSheets":18446744073709551615})",
         "sheet list format version 18446744073709551615 is newer than this Quorvane reads"},
        {R"({"quorvaneSheets":1})", "bad sheet list: missing field `name`"},
        {R"({"quorvaneSheets":1,"name":"a","width":"3"})", "bad sheet list: invalid type", true},
    };
    for (const Case& c : cases) {
        const auto r = read_versioned_file<Sheet>(c.text, SHEETS);
        if (c.message.empty()) {
            ASSERT_TRUE(r) << c.text << ": " << r.error().message();
            EXPECT_EQ(*r, c.want) << c.text;
            continue;
        }
        ASSERT_FALSE(r) << c.text;
        const std::string message = r.error().message();
        if (c.prefix) {
            EXPECT_TRUE(message.starts_with(c.message)) << message;
        } else {
            EXPECT_EQ(message, c.message) << c.text;
        }
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace quorvane::doc
