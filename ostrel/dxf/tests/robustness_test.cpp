#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ostrel/dxf/mtext.hpp"
#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/warning.hpp"
#include "ostrel/dxf/writer.hpp"
#include "test_util.hpp"

namespace ostrel::dxf {
namespace {

// Seeds of hostile input: a binary file and ASCII files in a double-byte and a
// single-byte code page, with escapes.
std::vector<std::string> seeds() {
    test::BinaryBuilder b;
    b.text(0, "SECTION").text(2, "HEADER").text(9, "$DWGCODEPAGE").text(3, "ANSI_936").text(0, "ENDSEC");
    b.code(10).le<double>(1.5);
    b.code(70).le<std::int16_t>(3);
    b.code(310).data += std::string("\x02\xAB\xCD", 3);
    b.text(1, "\xB0\xA1\\U+0041\\M+5B0A1");
    b.text(0, "EOF");
    return {
        b.file(),
        "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$DWGCODEPAGE\r\n3\r\nANSI_932\r\n0\r\nENDSEC\r\n1\r\n\x95\x5C\\U+D83D\\U+DE00\r\n"
        "310\r\n0A1\r\n70\r\n1e9\r\n0\r\nEOF\r\n",
        "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nJOHAB\n0\nENDSEC\n1\n\x88\x61\x84\n290\n1\n0\nEOF\n",
    };
}

// Every prefix and many random corruptions of the seeds parse to tags or to an
// error, and whatever parses writes out again; the sanitizers catch the rest.
TEST(DxfRobustness, TruncatedAndCorruptedFiles) {
    // Corrupted code-page names are expected to warn; keep the output readable.
    const auto previous = set_warning_sink([](std::string_view, std::string_view) {});
    std::mt19937 rng(12345);
    std::size_t parsed = 0;
    for (const std::string& seed : seeds()) {
        std::vector<std::string> inputs;
        for (std::size_t n = 0; n <= seed.size(); ++n) inputs.push_back(seed.substr(0, n));
        for (int k = 0; k < 400; ++k) {
            std::string s = seed;
            const int flips = 1 + static_cast<int>(rng() % 4);
            for (int f = 0; f < flips; ++f) s[rng() % s.size()] = static_cast<char>(rng() & 0xFF);
            inputs.push_back(std::move(s));
        }
        for (const std::string& in : inputs) {
            auto r = test::parse(in, 64);
            if (!r) {
                EXPECT_FALSE(r.error().message().empty());
                continue;
            }
            ++parsed;
            const std::string out = binary(*r, TextMode::utf8());
            EXPECT_TRUE(test::parse(out, 1000).has_value());
            (void)write_ascii_in(*r, "ANSI_932");
        }
    }
    set_warning_sink(previous);
    EXPECT_GT(parsed, 0u);
}

TEST(DxfRobustness, RandomTextToTextParsers) {
    std::mt19937 rng(777);
    const std::string alphabet = "*;,[]\"=AaRrSsXxYy0123456789.-+eE \t\r\n\\{}^/#UMP\x82\xA0\xC3";
    for (int k = 0; k < 2000; ++k) {
        std::string s;
        const std::size_t n = rng() % 80;
        for (std::size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        (void)mtext::unescape_codes(s);
    }
}

}  // namespace
}  // namespace ostrel::dxf
