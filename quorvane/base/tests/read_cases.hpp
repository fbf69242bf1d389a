// Tables of JSON reads for the tests of any record: each row is a text and
// either the record the read must give or a piece of the message it must be
// refused with. A row with neither must simply read. What reads is also
// written and read again, and must come back equal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane/base/record_json.hpp"

namespace quorvane::json_cases {

template <class T>
struct ReadCase {
    std::string_view text;
    std::optional<T> want;
    std::string_view error;  // a piece of the message, when the read is refused
};

template <class T>
void expect_reads(const std::vector<ReadCase<T>>& cases) {
    for (const ReadCase<T>& c : cases) {
        const auto got = record::read_text<T>(c.text);
        if (!c.error.empty()) {
            ASSERT_FALSE(got) << c.text;
            EXPECT_NE(got.error().message().find(c.error), std::string::npos) << c.text << ": " << got.error().message();
            continue;
        }
        ASSERT_TRUE(got) << c.text << ": " << got.error().message();
        if (c.want) {
            EXPECT_EQ(*got, *c.want) << c.text;
        }
        const auto again = record::read_text<T>(record::write_text(*got));
        ASSERT_TRUE(again) << c.text << ": " << again.error().message();
        EXPECT_EQ(*again, *got) << c.text;
    }
}

}  // namespace quorvane::json_cases
