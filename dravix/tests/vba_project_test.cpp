#include <gtest/gtest.h>

#include "dravix/compound_file/compound_file.hpp"
#include "dravix/types/code_page.hpp"
#include "dravix/vba/vba_project.hpp"

namespace dravix {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& o, std::uint16_t v) { o.push_back(std::uint8_t(v)), o.push_back(std::uint8_t(v >> 8)); }
void put32(Bytes& o, std::uint32_t v) { put16(o, std::uint16_t(v)), put16(o, std::uint16_t(v >> 16)); }
void record(Bytes& o, std::uint16_t id, const Bytes& body, std::uint32_t size_field) {
    put16(o, id);
    put32(o, size_field);
    o.insert(o.end(), body.begin(), body.end());
}
void record(Bytes& o, std::uint16_t id, const Bytes& body) { record(o, id, body, static_cast<std::uint32_t>(body.size())); }
Bytes text(std::string_view s) { return {s.begin(), s.end()}; }

// A compressed chunk from a flag byte and tokens written by hand.
Bytes compressed_chunk(const Bytes& data) {
    Bytes out{0x01};
    put16(out, static_cast<std::uint16_t>(0xB000 | (data.size() + 2 - 3)));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(VbaContainer, CompressionAndCopyTokens) {
    EXPECT_EQ(decompress_container(Bytes{0x01}), Bytes{});
    EXPECT_FALSE(decompress_container(Bytes{0x01, 0x00}));
    EXPECT_FALSE(decompress_container(Bytes{}));
    EXPECT_FALSE(decompress_container(Bytes{0x02}));
    Bytes big(5000, 'x');
    auto c = compress_container(big);
    ASSERT_EQ(c.size(), 1 + 2 + 4096 + 2 + 904u);
    EXPECT_EQ(c[1] | c[2] << 8, 0x3FFF);
    EXPECT_EQ(c[4099] | c[4100] << 8, 0x3000 | 903);
    EXPECT_EQ(decompress_container(c), big);

    // "abc" then a copy of offset 3, length 6 at d = 3 (bit count 4).
    Bytes chunk{0x08, 'a', 'b', 'c'};
    put16(chunk, static_cast<std::uint16_t>((3 - 1) << 12 | (6 - 3)));
    EXPECT_EQ(decompress_container(compressed_chunk(chunk)), text("abcabcabc"));
    // At d = 17 the bit count is 5: offset 17 sits in the top 5 bits.
    Bytes seventeen{0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00, 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x02, 'q'};
    put16(seventeen, static_cast<std::uint16_t>((17 - 1) << 11 | (3 - 3)));
    EXPECT_EQ(decompress_container(compressed_chunk(seventeen)), text("abcdefghijklmnopqabc"));
    // At d = 16 a 4-bit offset of 16 reaches the start.
    Bytes sixteen{0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00, 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x01};
    put16(sixteen, static_cast<std::uint16_t>((16 - 1) << 12 | 0));
    EXPECT_EQ(decompress_container(compressed_chunk(sixteen)), text("abcdefghijklmnopabc"));
    // An offset beyond what was produced fails.
    Bytes bad{0x01};
    put16(bad, 0x0000);
    EXPECT_FALSE(decompress_container(compressed_chunk(bad)));
}

Bytes project_dir(bool with_second_stream_name) {
    Bytes d;
    record(d, 3, {0xE3, 0x04});  // code page 1251
    record(d, 4, text("Проект"));
    Bytes version;
    put32(version, 0x1234);
    put16(version, 7);
    record(d, 9, version, 4);  // PROJECTVERSION: size field 4, six bytes
    record(d, 25, text("Module1"));
    record(d, 26, text("Module1"));
    Bytes offset;
    put32(offset, 3);
    record(d, 49, offset);
    record(d, 43, {});
    record(d, 25, text("Module2"));
    if (with_second_stream_name) record(d, 26, text("Module2"));
    record(d, 43, {});
    record(d, 16, {});
    d.insert(d.end(), 5, 0);  // padding
    return d;
}

TEST(VbaDirectory, ReadsRecordsAndModules) {
    Bytes plain = project_dir(false);
    // Re-encode the Cyrillic name in the project's code page.
    Bytes d;
    auto name = encode_code_page("Проект", 1251);
    Bytes head(plain.begin(), plain.begin() + 8);
    d = head;
    record(d, 4, name);
    d.insert(d.end(), plain.begin() + 8 + 6 + 12, plain.end());
    auto stream = compress_container(d);
    auto dir = VbaDirectoryStream::decode(stream);
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->code_page, 1251);
    EXPECT_EQ(std::get<VbaText>(dir->records[1].payload).text, "Проект");
    EXPECT_EQ(std::get<VbaVersion>(dir->records[2].payload), (VbaVersion{0x1234, 7}));
    auto modules = dir->module_descriptors();
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0], (VbaModuleDescriptor{"Module1", "Module1", 3, 1251}));
    EXPECT_EQ(dir->encode(), stream);  // unchanged: the bytes as read

    auto changed = *dir;
    std::get<VbaText>(changed.records[1].payload).text = "Новый";
    auto written = changed.encode();
    auto back = VbaDirectoryStream::decode(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<VbaText>(back->records[1].payload).text, "Новый");
    auto version_back = std::get<VbaVersion>(back->records[2].payload);
    EXPECT_EQ(version_back, (VbaVersion{0x1234, 7}));
    auto plain_back = *decompress_container(written);
    EXPECT_EQ(plain_back[8 + 6 + 5], 0);  // the new name ends with one zero byte
}

TEST(VbaModule, UnchangedBytesAndReencoding) {
    Bytes stream{'P', 'C', 'X'};
    Bytes source_chunk{0x00, 'S', 'u', 'b', ' ', 'A', '(', ')', 0x0D};
    auto compressed = compressed_chunk(source_chunk);
    stream.insert(stream.end(), compressed.begin(), compressed.end());
    auto m = VbaModuleStream::decode(stream, 3, 1252);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->source, "Sub A()\r");
    EXPECT_EQ(m->encode(), stream);
    EXPECT_FALSE(VbaModuleStream::decode(stream, 100, 1252));
    m->source = std::string(5000, 'y');
    auto out = m->encode();
    ASSERT_EQ(out.size(), 3 + 1 + 2 + 4096 + 2 + 904u);
    EXPECT_EQ(out[4] | out[5] << 8, 0x3FFF);
}

TEST(VbaProject, InsideStructuredStorage) {
    Bytes dir_plain = project_dir(true);
    Bytes module{'P', 'C', 'X'};
    auto src = compress_container(text("Attribute VB_Name = \"Module1\""));
    module.insert(module.end(), src.begin(), src.end());
    CompoundFile f;
    f.root.info.name = "Root Entry";
    CompoundStorage vba;
    vba.info.name = "VBA";
    auto stream = [](std::string name, Bytes b) {
        CompoundStream s;
        s.info.name = std::move(name);
        s.content.value = BinaryRecord::split(b);
        return CompoundEntry{s};
    };
    vba.entries = {stream("dir", compress_container(dir_plain)), stream("Module1", module), stream("Module2", module)};
    f.root.entries = {{vba}};
    auto bytes = f.encode();
    auto p = StructuredStoragePayload::decode(bytes);
    ASSERT_TRUE(p.compound);
    const auto& storage = std::get<CompoundStorage>(p.compound->root.entries[0].value);
    ASSERT_EQ(storage.entries.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<VbaDirectoryStream>(std::get<CompoundStream>(storage.entries[0].value).content.value));
    const auto& first = std::get<CompoundStream>(storage.entries[1].value).content;
    ASSERT_TRUE(std::holds_alternative<VbaModuleStream>(first.value));
    EXPECT_EQ(first.encode(), module);
    // Module2 has no offset record: read at offset 0 its bytes do not decompress.
    const auto& second = std::get<CompoundStream>(storage.entries[2].value).content;
    EXPECT_TRUE(std::holds_alternative<std::vector<BinaryRecord>>(second.value));
    EXPECT_EQ(second.encode(), module);
    EXPECT_EQ(p.encode(), StructuredStoragePayload::decode(p.encode()).encode());
    // A "dir" that does not decompress keeps every stream raw.
    vba.entries[0] = stream("dir", Bytes{0x07, 0x01});
    f.root.entries = {{vba}};
    auto raw = StructuredStoragePayload::decode(f.encode());
    const auto& kept = std::get<CompoundStorage>(raw.compound->root.entries[0].value);
    for (const auto& e : kept.entries)
        EXPECT_TRUE(std::holds_alternative<std::vector<BinaryRecord>>(std::get<CompoundStream>(e.value).content.value));
}

}  // namespace
}  // namespace dravix
