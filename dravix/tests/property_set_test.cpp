#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "dravix/compound_file/compound_file.hpp"
#include "dravix/compound_file/property_set.hpp"
#include "dravix/types/code_page.hpp"

namespace dravix {
namespace {

using Tag = CompoundPropertyValue::Tag;

// Builds a one-set stream from (id, type word, value bytes) triples, in the
// order given, each value 4-aligned.
std::vector<std::uint8_t> stream(const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::vector<std::uint8_t>>>& props,
                                 std::uint32_t sets = 1) {
    std::vector<std::uint8_t> s(28 + 20 * sets, 0);
    s[0] = 0xFE, s[1] = 0xFF;
    std::memcpy(&s[24], &sets, 4);
    std::uint32_t offset = static_cast<std::uint32_t>(s.size());
    for (std::uint32_t i = 0; i < sets; ++i) std::memcpy(&s[44 + 20 * i], &offset, 4);
    std::vector<std::uint8_t> set(8 + 8 * props.size(), 0);
    std::uint32_t n = static_cast<std::uint32_t>(props.size());
    std::memcpy(&set[4], &n, 4);
    for (std::size_t k = 0; k < props.size(); ++k) {
        while (set.size() % 4) set.push_back(0);
        std::uint32_t id = std::get<0>(props[k]), at = static_cast<std::uint32_t>(set.size()), type = std::get<1>(props[k]);
        std::memcpy(&set[8 + 8 * k], &id, 4);
        std::memcpy(&set[12 + 8 * k], &at, 4);
        if (type != 0xFFFFFFFF) set.insert(set.end(), reinterpret_cast<std::uint8_t*>(&type), reinterpret_cast<std::uint8_t*>(&type) + 4);
        set.insert(set.end(), std::get<2>(props[k]).begin(), std::get<2>(props[k]).end());
    }
    while (set.size() % 4) set.push_back(0);
    std::uint32_t size = static_cast<std::uint32_t>(set.size());
    std::memcpy(&set[0], &size, 4);
    s.insert(s.end(), set.begin(), set.end());
    return s;
}

std::vector<std::uint8_t> le(std::uint64_t v, int n) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

std::vector<std::uint8_t> lpstr(std::vector<std::uint8_t> bytes) {
    auto out = le(bytes.size(), 4);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

const CompoundPropertyValue& prop(const CompoundPropertySetStream& s, std::uint32_t id) {
    for (const auto& p : s.sets[0].properties)
        if (p.id == id) return p.value;
    static CompoundPropertyValue none;
    ADD_FAILURE() << "no property " << id;
    return none;
}

TEST(PropertySet, CodePageTitleKeepsItsBytes) {
    auto title = encode_code_page("Привет", 1251);
    title.push_back(0);
    auto bytes = stream({{1, 2, le(1251, 2)}, {2, 30, lpstr(title)}});
    auto s = CompoundPropertySetStream::decode(bytes);
    ASSERT_TRUE(s);
    const auto& t = std::get<PropLpstr>(prop(*s, 2).value);
    EXPECT_EQ(t.text, "Привет");
    EXPECT_EQ(t.code_page, 1251);
    EXPECT_EQ(s->encode(), bytes);

    auto fallback = CompoundPropertySetStream::decode(stream({{1, 2, le(65001, 2)}, {2, 30, lpstr(title)}}));
    EXPECT_EQ(std::get<PropLpstr>(prop(*fallback, 2).value).code_page, 1252);

    // A changed string in code page 1200 is written as UTF-16 and reads back.
    auto changed = *s;
    for (auto& p : changed.sets[0].properties)
        if (p.id == 1) p.value = {Tag::I2, std::int64_t{1200}};
    auto& l = std::get<PropLpstr>(changed.sets[0].properties[1].value.value);
    l.text = "Zé";
    l.code_page = 1200;
    auto again = CompoundPropertySetStream::decode(changed.encode());
    ASSERT_TRUE(again);
    EXPECT_EQ(std::get<PropLpstr>(prop(*again, 2).value).text, "Zé");
    auto written = changed.encode();
    auto zu = encode_code_page("Zé", 1200);
    zu.push_back(0), zu.push_back(0);  // ended by a zero unit
    auto tail = lpstr(zu);
    EXPECT_TRUE(std::search(written.begin(), written.end(), tail.begin(), tail.end()) != written.end());
}

TEST(PropertySet, OrderRetypingAndShortValues) {
    std::uint8_t date[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto bytes = stream({{4, 7, std::vector<std::uint8_t>(date, date + 8)},
                         {2, 10, le(0xDEADBEEF, 4)},
                         {5, 30, lpstr({'a', 'b'})},
                         {1, 3, le(7, 2)}});
    // Cut the set's padding so that property 1 holds only its 2 bytes.
    std::uint32_t size;
    std::memcpy(&size, &bytes[48], 4);
    size -= 2;
    std::memcpy(&bytes[48], &size, 4);
    auto s = CompoundPropertySetStream::decode(bytes);
    ASSERT_TRUE(s);
    std::vector<std::uint32_t> ids;
    for (const auto& p : s->sets[0].properties) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 4, 5}));
    // Cut short, it reads with its missing bytes as zeros.
    EXPECT_EQ(prop(*s, 1).tag, Tag::I4);
    EXPECT_EQ(std::get<std::int64_t>(prop(*s, 1).value), 7);
    EXPECT_EQ(prop(*s, 2).tag, Tag::I4);
    EXPECT_EQ(prop(*s, 4).tag, Tag::R8);
    auto out = s->encode();
    auto back = CompoundPropertySetStream::decode(out);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->encode(), out);
    // Written in id order, VT_ERROR as VT_I4 and VT_DATE as VT_R8, the missing zero added.
    auto expected = stream({{1, 3, le(7, 2)},
                            {2, 3, le(0xDEADBEEF, 4)},
                            {4, 5, std::vector<std::uint8_t>(date, date + 8)},
                            {5, 30, lpstr({'a', 'b', 0})}});
    EXPECT_EQ(out, expected);
}

TEST(PropertySet, DictionaryVectorAndLimits) {
    std::vector<std::uint8_t> dict = le(1, 4);
    for (auto v : {le(7, 4), le(6, 4)}) dict.insert(dict.end(), v.begin(), v.end());
    for (char c : std::string("Name\0\0", 6)) dict.push_back(static_cast<std::uint8_t>(c));
    std::vector<std::uint8_t> vec = le(2, 4);
    for (auto v : {le(3, 2), le(0, 2), le(4, 2)}) vec.insert(vec.end(), v.begin(), v.end());
    auto s = CompoundPropertySetStream::decode(stream({{0, 0xFFFFFFFF, dict}, {3, 0x1002, vec}}));
    ASSERT_TRUE(s);
    const auto& entries = std::get<std::vector<PropDictionaryEntry>>(prop(*s, 0).value);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Name");
    const auto& v = std::get<PropVector>(prop(*s, 3).value);
    ASSERT_EQ(v.values.size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>(v.values[1].value), 4);
    auto back = CompoundPropertySetStream::decode(s->encode());
    EXPECT_EQ(*back, *s);

    EXPECT_FALSE(CompoundPropertySetStream::decode(stream({}, 65)));
    auto many = stream({{2, 3, le(1, 4)}});
    std::uint32_t huge = 1'000'001;
    std::memcpy(&many[48 + 4], &huge, 4);
    EXPECT_FALSE(CompoundPropertySetStream::decode(many));
    // A vector announcing a million elements in a few bytes makes only what is there.
    auto big = CompoundPropertySetStream::decode(stream({{3, 0x1003, le(1'000'000, 4)}}));
    ASSERT_TRUE(big);
    EXPECT_TRUE(std::get<PropVector>(prop(*big, 3).value).values.empty());
}

TEST(PropertySet, InsideStructuredStorage) {
    CompoundFile f;
    f.root.info.name = "Root Entry";
    CompoundStream summary;
    summary.info.name = "\x05SummaryInformation";
    auto bytes = stream({{1, 2, le(1252, 2)}, {2, 30, lpstr({'T', 0})}});
    summary.content = CompoundStreamContent::decode(summary.info.name, bytes);
    ASSERT_TRUE(std::holds_alternative<CompoundPropertySetStream>(summary.content.value));
    f.root.entries.push_back({summary});
    auto p = StructuredStoragePayload::decode(f.encode());
    ASSERT_TRUE(p.compound);
    const auto& s = std::get<CompoundStream>(p.compound->root.entries[0].value);
    EXPECT_TRUE(std::holds_alternative<CompoundPropertySetStream>(s.content.value));
    EXPECT_EQ(s.content.encode(), bytes);
}

TEST(PropertySet, ValuesCutShortWriteBackStable) {
    // Found by fuzzing: a property's bytes end inside its value because the next
    // property's offset cuts in. Written once, the stream must read and write
    // back unchanged.
    const std::vector<std::uint8_t> streams[] = {
        {   // property 2, a string, has one byte of its length word
            0xFE, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03,
            0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x30, 0x00, 0x00, 0x00,
            0x74, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00,
            0x02, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x48, 0x00, 0x00, 0x00,
            0x04, 0x00, 0x00, 0x00, 0x54, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3D, 0x00, 0x00, 0x00,
            0x02, 0x00, 0x00, 0x00, 0xE3, 0x04, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
            0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, 0x00, 0x00, 0x02, 0x10, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
            0x03, 0x00, 0x04, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
            0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x4E, 0x61, 0x6D, 0x65,
            0x00, 0x00, 0x00, 0x00,
        },
        {   // property 1, a VT_ERROR code page, has three of its four bytes
            0xFE, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03,
            0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x30, 0x00, 0x00, 0x00,
            0x74, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00,
            0x02, 0x00, 0x00, 0x00, 0x37, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x48, 0x00, 0x00, 0x00,
            0x04, 0x00, 0x00, 0x00, 0x54, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x60, 0x00, 0x00, 0x00,
            0x0A, 0x00, 0x00, 0x00, 0xE3, 0x04, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
            0xCF, 0xF0, 0x51, 0xE2, 0xE5, 0xF2, 0x00, 0x00, 0x02, 0x10, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
            0x03, 0x00, 0x04, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x01, 0x07, 0x03, 0x01, 0x02, 0x05, 0x04,
            0x06, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x4E, 0x61, 0x6D, 0x65,
            0x00, 0x00, 0x00, 0x00,
        },
    };
    for (const auto& bytes : streams) {
        auto s = CompoundPropertySetStream::decode(bytes);
        ASSERT_TRUE(s);
        auto written = s->encode();
        auto again = CompoundPropertySetStream::decode(written);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->encode(), written);
    }
}

}  // namespace
}  // namespace dravix
