#include "quorvane/fonts/thai_break.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "ostrel/base/utf8.hpp"

namespace quorvane::fonts::linebreak {
namespace {

// Offers a break before every character but the first, so that only our own rules decide.
class EverywhereSegmenter final : public Segmenter {
public:
    std::vector<std::size_t> break_offsets(std::string_view utf8) const override {
        ++calls;
        std::vector<std::size_t> out;
        for (std::size_t pos = 0; pos < utf8.size();) {
            pos += ostrel::base::utf8_at(utf8, pos).len;
            out.push_back(pos);  // the end of the text is offered too, as segmenters do
        }
        return out;
    }
    mutable std::atomic<int> calls{0};
};

std::string repeat(std::string_view s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

TEST(ThaiBreak, RulesFilterTheSegmentersBreaks) {
    struct Case {
        const char* text;
        std::vector<std::size_t> expect;
    };
    const Case cases[] = {
        {"\u0E01\u0E01\u0E01", {1, 2}},          // ko kai ko kai ko kai
        {"\u0E01\u0E32\u0E01", {2}},             // no break before sara aa
        {"\u0E01\u0E33\u0E01", {2}},             // nor before sara am
        {"\u0E01\u0E2F\u0E45\u0E46\u0E30\u0E01", {5}},  // signs that cannot start a line
        {"\u0E40\u0E01\u0E01", {2}},             // no break after the leading vowel sara e
        {"\u0E01\u0E44\u0E01", {1}},             // sara ai maimalai: after it no break
        {"\u0E01\u0E48\u0E01", {2}},             // mai ek (a tone mark above) stays with its letter
        {"\u0E01\u0E34\u0E01", {2}},             // sara i likewise
        {"\u0E01ab\u0E01 \u0E01", {}},           // Thai next to Latin or a blank: no break
    };
    EverywhereSegmenter seg;
    Cache cache;
    for (const auto& c : cases) {
        auto breaks = thai_breaks(c.text, seg, cache);
        ASSERT_TRUE(breaks);
        EXPECT_EQ(*breaks, c.expect) << c.text;
    }
}

TEST(ThaiBreak, TextsWithoutThaiOrTooLongAreNotSegmented) {
    EverywhereSegmenter seg;
    Cache cache;
    EXPECT_TRUE(thai_breaks("plain text", seg, cache)->empty());
    EXPECT_TRUE(thai_breaks("", seg, cache)->empty());
    EXPECT_EQ(thai_breaks("plain", seg, cache), no_breaks());
    EXPECT_TRUE(thai_breaks(repeat("\u0E01", 4001), seg, cache)->empty());
    EXPECT_EQ(seg.calls.load(), 0);
    EXPECT_EQ(cache.entries(), 0u);

    auto breaks = thai_breaks(repeat("\u0E01", 4000), seg, cache);
    EXPECT_EQ(breaks->size(), 3999u);
    EXPECT_EQ(breaks->back(), 3999u);
    EXPECT_EQ(seg.calls.load(), 1);
}

TEST(ThaiBreak, CacheSharesListsAndStartsOverWhenFull) {
    EverywhereSegmenter seg;
    Cache cache;
    std::string text = "\u0E01\u0E01\u0E01";
    auto first = thai_breaks(text, seg, cache);
    auto second = thai_breaks(text, seg, cache);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(seg.calls.load(), 1);
    // The text's bytes plus 8 per break.
    EXPECT_EQ(cache.bytes(), text.size() + 2 * 8);

    for (std::size_t i = 1; i < Cache::MAX_ENTRIES; ++i)
        thai_breaks(text + std::to_string(i), seg, cache);
    EXPECT_EQ(cache.entries(), Cache::MAX_ENTRIES);
    thai_breaks("\u0E01\u0E01 new", seg, cache);
    EXPECT_EQ(cache.entries(), 1u);
    EXPECT_EQ(cache.bytes(), std::string("\u0E01\u0E01 new").size() + 8);
}

TEST(ThaiBreak, CacheStartsOverAtItsByteLimit) {
    Cache cache;
    auto list = std::make_shared<const std::vector<std::size_t>>(std::vector<std::size_t>(1000, 1));
    std::string big(Cache::MAX_BYTES / 2, 'x');
    cache.insert(big + "1", list);
    EXPECT_EQ(cache.entries(), 1u);
    cache.insert(big + "2", list);  // would pass 4 MiB
    EXPECT_EQ(cache.entries(), 1u);
    EXPECT_TRUE(cache.find(big + "2"));
    EXPECT_FALSE(cache.find(big + "1"));
    // Entering a text again (another thread computed it meanwhile) replaces it without
    // counting it twice.
    Cache small;
    small.insert("abc", list);
    small.insert("abc", list);
    EXPECT_EQ(small.entries(), 1u);
    EXPECT_EQ(small.bytes(), 3u + 8000u);
}

TEST(ThaiBreak, ThreadsShareTheCacheWhileItStartsOver) {
    EverywhereSegmenter seg;
    Cache cache;
    const std::string thai = "\u0E01\u0E32\u0E01\u0E01";  // breaks at 2 and 3
    const std::vector<std::size_t> expect{2, 3};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                auto b = thai_breaks(thai + std::to_string((i * 7 + t * 1000) % 5000), seg, cache);
                if (!b || *b != expect) ++wrong;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(cache.entries(), Cache::MAX_ENTRIES);
}

TEST(ThaiBreak, PlatformSegmenterSplitsThaiWords) {
    // "phasa thai" (the Thai language): two words, one break between them.
    std::string text = "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22";
    auto breaks = thai_breaks(text);
    ASSERT_TRUE(breaks);
    EXPECT_EQ(*breaks, (std::vector<std::size_t>{4}));
    EXPECT_EQ(thai_breaks(text).get(), breaks.get());
    // Every break the platform offers in a longer text survives our rules.
    std::string sentence = "\u0E09\u0E31\u0E19\u0E0A\u0E2D\u0E1A\u0E01\u0E34\u0E19\u0E02\u0E49\u0E32\u0E27";
    auto more = thai_breaks(sentence);
    EXPECT_FALSE(more->empty());
    EXPECT_TRUE(std::is_sorted(more->begin(), more->end()));
}

}  // namespace
}  // namespace quorvane::fonts::linebreak
