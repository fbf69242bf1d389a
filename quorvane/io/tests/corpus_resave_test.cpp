// Saving twice gives the same bytes: every sample DXF file is read and saved,
// the saved file is read and saved again, and the two saves must agree byte
// for byte. Numbers that pass through a transform on the way out and its
// inverse on the way in would otherwise move in their last places on every
// save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "corpus_dir.hpp"

namespace quorvane::io {
namespace {

using ostrel::dxf::version::Version;

std::string saved(const std::string& bytes, std::string& error) {
    const auto read = dxf_read::read_budgeted(std::as_bytes(std::span{bytes.data(), bytes.size()}));
    if (!read) {
        error = read.error().message();
        return {};
    }
    const auto tags = dxf_write::sections::tags_for(read->drawing, Version::R2018, Version::R2018, false);
    return ostrel::dxf::ascii(tags, ostrel::dxf::TextMode::utf8());
}

// The line where two texts part, with its number, for the failure message.
std::string first_difference(const std::string& a, const std::string& b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto line_start = [](const std::string& s, std::string::const_iterator at) {
        const auto from = std::find(std::make_reverse_iterator(at), s.rend(), '\n').base();
        const auto to = std::find(at, s.end(), '\n');
        return std::string(from, to);
    };
    const auto line = 1 + std::count(a.begin(), ia, '\n');
    return "line " + std::to_string(line) + ": \"" + line_start(a, ia) + "\" then \"" + line_start(b, ib) + "\"";
}

class CorpusResave : public testing::TestWithParam<std::string> {};

TEST_P(CorpusResave, SecondSaveGivesTheSameBytes) {
    std::ifstream in(corpus::dxf_dir() / GetParam(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const std::string once = saved(bytes, error);
    ASSERT_TRUE(error.empty()) << error;
    const std::string twice = saved(once, error);
    ASSERT_TRUE(error.empty()) << "saved: " << error;
    EXPECT_TRUE(once == twice) << GetParam() << ": " << first_difference(once, twice);
}

std::string test_name(const testing::TestParamInfo<std::string>& info) { return corpus::case_name(info.param); }

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusResave, testing::ValuesIn(corpus::dxf_files()), test_name);
// Without the corpus beside the repository there is nothing to instantiate.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusResave);

}  // namespace
}  // namespace quorvane::io
