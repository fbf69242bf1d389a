#include <gtest/gtest.h>

#include <cstring>

#include "dravix/compound_file/compound_file.hpp"

namespace dravix {
namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t seed = 1) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed + i * 7);
    return v;
}

CompoundEntry stream(std::string name, std::vector<std::uint8_t> data) {
    CompoundStream s;
    s.info.name = std::move(name);
    s.content.value = BinaryRecord::split(data);
    return {s};
}

CompoundFile root_only() {
    CompoundFile f;
    f.root.info.name = "Root Entry";
    return f;
}

// The directory entry i of a file written by the codec (directory placed after
// the data sectors; its first sector comes from the header).
std::size_t dir_entry(const std::vector<std::uint8_t>& file, std::size_t i) {
    return (u32(file, 48) + 1) * 512 + i * 128;
}

TEST(CompoundFile, MinimalFileIs1536Bytes) {
    auto out = root_only().encode();
    ASSERT_EQ(out.size(), 1536u);
    EXPECT_EQ(u32(out, 48), 0u);            // directory in sector 0
    EXPECT_EQ(u32(out, 76), 1u);            // the FAT in sector 1
    EXPECT_EQ(u32(out, 60), 0xFFFFFFFEu);   // no mini FAT
    EXPECT_EQ(u32(out, 64), 0u);
    EXPECT_EQ(u32(out, 44), 1u);
    EXPECT_EQ(u32(out, 68), 0xFFFFFFFEu);
    EXPECT_EQ(u16(out, 26), 3);
    EXPECT_EQ(u32(out, 56), 4096u);
    EXPECT_EQ(u32(out, 512 + 116), 0xFFFFFFFEu);  // root start
    EXPECT_EQ(u32(out, 512 + 120), 0u);
    EXPECT_EQ(out[512 + 66], 5);
    EXPECT_EQ(u32(out, 1024), 0xFFFFFFFEu);  // FAT: directory chain ends
    EXPECT_EQ(u32(out, 1028), 0xFFFFFFFDu);  // FAT: the FAT sector itself
    auto back = StructuredStoragePayload::decode(out);
    ASSERT_TRUE(back.compound);
    EXPECT_EQ(back.compound->root.info.name, "Root Entry");
    EXPECT_TRUE(back.leading.empty() && back.trailing.empty());
    EXPECT_EQ(back.encode(), out);
}

TEST(CompoundFile, RoundTripKeepsLeadingTrailingAndStreams) {
    CompoundFile f = root_only();
    f.transaction_signature = 77;
    CompoundStorage sub;
    sub.info.name = "Sub";
    sub.info.state_bits = 9;
    sub.info.clsid[3] = 0xAB;
    sub.entries.push_back(stream("Inner", bytes(10)));
    f.root.entries = {stream("Big", bytes(4096)), stream("Small", bytes(4095)), {sub}, stream("Empty", {})};
    auto file = f.encode();
    std::vector<std::uint8_t> payload = bytes(100, 3);
    payload.insert(payload.end(), file.begin(), file.end());
    auto tail = bytes(37, 9);
    payload.insert(payload.end(), tail.begin(), tail.end());

    auto p = StructuredStoragePayload::decode(payload);
    ASSERT_TRUE(p.compound);
    EXPECT_EQ(BinaryRecord::join(p.leading), bytes(100, 3));
    EXPECT_EQ(BinaryRecord::join(p.trailing), tail);
    EXPECT_EQ(p.compound->transaction_signature, 77u);
    // Children come back in name order.
    std::vector<std::string> names;
    for (const auto& e : p.compound->root.entries)
        names.push_back(std::visit([](const auto& x) { return x.info.name; }, e.value));
    EXPECT_EQ(names, (std::vector<std::string>{"Big", "Sub", "Empty", "Small"}));
    const auto& big = std::get<CompoundStream>(p.compound->root.entries[0].value);
    EXPECT_EQ(big.content.encode(), bytes(4096));
    const auto& small = std::get<CompoundStream>(p.compound->root.entries[3].value);
    EXPECT_EQ(small.content.encode(), bytes(4095));
    const auto& s = std::get<CompoundStorage>(p.compound->root.entries[1].value);
    EXPECT_EQ(s.info.state_bits, 9u);
    EXPECT_EQ(s.info.clsid[3], 0xAB);
    EXPECT_EQ(std::get<CompoundStream>(s.entries[0].value).content.encode(), bytes(10));
    // The read model lists children in name order, so its file is laid out in that
    // order; reading and writing that file again gives the same bytes.
    auto again = p.encode();
    EXPECT_EQ(StructuredStoragePayload::decode(again), p);
    EXPECT_EQ(StructuredStoragePayload::decode(again).encode(), again);
    // Big goes to regular sectors, Small to the mini stream.
    EXPECT_EQ(u32(file, dir_entry(file, 1) + 116), 0u);
    EXPECT_EQ(u32(file, dir_entry(file, 2) + 116), 0u);  // mini sector 0
    EXPECT_EQ(u32(file, dir_entry(file, 0) + 120), 4096u + 64u);  // root: the mini stream, 64-byte padded
}

TEST(CompoundFile, SiblingOrderTreeAndColours) {
    CompoundFile f = root_only();
    f.root.entries = {stream("B", {1}), stream("a", {2}), stream("AA", {3})};
    auto out = f.encode();
    // Flat order: root, B, a, AA. Sorted: a, B, AA; B is the top and black.
    EXPECT_EQ(u32(out, dir_entry(out, 0) + 76), 1u);
    EXPECT_EQ(out[dir_entry(out, 1) + 67], 1);
    EXPECT_EQ(u32(out, dir_entry(out, 1) + 68), 2u);
    EXPECT_EQ(u32(out, dir_entry(out, 1) + 72), 3u);
    EXPECT_EQ(out[dir_entry(out, 2) + 67], 0);
    EXPECT_EQ(out[dir_entry(out, 3) + 67], 0);

    CompoundFile seven = root_only();
    for (const char* n : {"A", "B", "C", "D", "E", "F", "G"}) seven.root.entries.push_back(stream(n, {1}));
    auto s = seven.encode();
    int red = 0;
    for (std::size_t i = 1; i <= 7; ++i) red += s[dir_entry(s, i) + 67] == 0;
    EXPECT_EQ(red, 4);
    EXPECT_EQ(s[dir_entry(s, 4) + 67], 1);  // D, the top
}

TEST(CompoundFile, LongNamesAreCutButSortedWhole) {
    CompoundFile f = root_only();
    std::string long_name(40, 'x');
    f.root.entries = {stream(long_name, {1})};
    auto out = f.encode();
    EXPECT_EQ(u16(out, dir_entry(out, 1) + 64), 64);
    auto back = StructuredStoragePayload::decode(out);
    EXPECT_EQ(std::get<CompoundStream>(back.compound->root.entries[0].value).info.name, std::string(31, 'x'));
}

TEST(CompoundFile, ManyFatSectorsUseDifat) {
    CompoundFile f = root_only();
    f.root.entries = {stream("Huge", bytes(110 * 128 * 512))};
    auto out = f.encode();
    std::uint32_t d = u32(out, 72);
    ASSERT_GE(d, 1u);
    std::size_t last_difat = (u32(out, 68) + d - 1 + 1) * 512;
    EXPECT_EQ(u32(out, last_difat + 508), 0xFFFFFFFEu);
    auto back = StructuredStoragePayload::decode(out);
    ASSERT_TRUE(back.compound);
    EXPECT_EQ(std::get<CompoundStream>(back.compound->root.entries[0].value).content.encode().size(), 110u * 128 * 512);
}

TEST(CompoundFile, MalformedFilesStayWhole) {
    auto good = root_only().encode();
    struct Case {
        const char* what;
        std::size_t at;
        std::uint16_t value;
    } cases[] = {{"sector shift 13", 30, 13}, {"mini shift equals sector shift", 32, 9}, {"sector shift 8", 30, 8}};
    for (const auto& c : cases) {
        auto bad = good;
        bad[c.at] = static_cast<std::uint8_t>(c.value);
        bad[c.at + 1] = 0;
        auto p = StructuredStoragePayload::decode(bad);
        EXPECT_FALSE(p.compound) << c.what;
        EXPECT_EQ(p.encode(), bad) << c.what;
    }
    auto short_file = std::vector<std::uint8_t>(good.begin(), good.begin() + 300);
    EXPECT_FALSE(StructuredStoragePayload::decode(short_file).compound);
    EXPECT_FALSE(StructuredStoragePayload::decode({}).compound);
    EXPECT_EQ(BinaryRecord::join(StructuredStoragePayload::decode(bytes(5000)).leading), bytes(5000));
}

TEST(CompoundFile, LoopsAreCut) {
    CompoundFile f = root_only();
    f.root.entries = {stream("Big", bytes(5000))};
    auto out = f.encode();
    // Point the stream's second sector back at its first.
    std::size_t fat = (u32(out, 76) + 1) * 512;
    std::uint32_t start = 0;
    std::memcpy(&out[fat + 4 * (start + 1)], &start, 4);
    auto p = StructuredStoragePayload::decode(out);
    ASSERT_TRUE(p.compound);
    EXPECT_EQ(std::get<CompoundStream>(p.compound->root.entries[0].value).content.encode().size(), 1024u);
    // A child link pointing back at the root is cut.
    auto looped = root_only();
    looped.root.entries = {stream("A", {1})};
    auto l = looped.encode();
    std::uint32_t zero = 0;
    std::memcpy(&l[dir_entry(l, 1) + 72], &zero, 4);
    auto q = StructuredStoragePayload::decode(l);
    ASSERT_TRUE(q.compound);
    EXPECT_EQ(q.compound->root.entries.size(), 1u);
}

}  // namespace
}  // namespace dravix

namespace dravix {
namespace {

std::vector<std::uint8_t> seed(const char* name) {
    std::FILE* f = std::fopen((std::string(QV_SOURCE_DIR) + "/dravix/fuzz/corpus/" + name).c_str(), "rb");
    EXPECT_TRUE(f) << name;
    std::vector<std::uint8_t> out;
    if (!f) return out;
    for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    return {out.begin() + 1, out.end()};  // the first byte picks the fuzzed reader
}

// A file laid out by another writer: mini stream first, then the mini FAT, the
// directory and the FAT, with 100 leading and 37 trailing bytes.
TEST(CompoundFile, ReadsAFileOfAnotherLayout) {
    auto p = StructuredStoragePayload::decode(seed("cfb_small_stream"));
    ASSERT_TRUE(p.compound);
    EXPECT_EQ(BinaryRecord::join(p.leading).size(), 100u);
    EXPECT_EQ(BinaryRecord::join(p.trailing), std::vector<std::uint8_t>(37, 'T'));
    ASSERT_EQ(p.compound->root.entries.size(), 1u);
    const auto& s = std::get<CompoundStream>(p.compound->root.entries[0].value);
    EXPECT_EQ(s.info.name, "Contents");
    auto text = s.content.encode();
    EXPECT_EQ(std::string(text.begin(), text.end()), "hello compound");
    auto minimal = StructuredStoragePayload::decode(seed("cfb_minimal"));
    ASSERT_TRUE(minimal.compound);
    EXPECT_EQ(minimal.encode(), seed("cfb_minimal"));
}

}  // namespace
}  // namespace dravix
