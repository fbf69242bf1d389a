#include <gtest/gtest.h>

#include <numeric>

#include "dravix/objects/proxy_payload.hpp"

namespace dravix {
namespace {

std::vector<std::uint8_t> ramp(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), std::uint8_t{1});
    return v;
}

TEST(ProxyPayload, ChunksAndBitCounts) {
    auto bytes = ramp(300);
    for (auto& b : bytes) b = 0xFF;
    auto p = ProxyPayload::from_data(bytes, 2390, true);
    ASSERT_EQ(p.records.size(), 3u);
    struct Expect {
        std::size_t size;
        std::uint32_t offset, bits;
    } expect[] = {{127, 0, 1016}, {127, 1016, 1016}, {46, 2032, 358}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.records[i].data.size(), expect[i].size);
        EXPECT_EQ(p.records[i].record_index, i);
        EXPECT_EQ(p.records[i].bit_offset, expect[i].offset);
        EXPECT_EQ(p.records[i].bit_count, expect[i].bits);
    }
    auto data = p.data();
    ASSERT_EQ(data.size(), 299u);
    EXPECT_EQ(data.back(), 0xFC);  // the low two bits cleared

    auto small = ProxyPayload::from_data(ramp(10), 40, false);
    ASSERT_EQ(small.records.size(), 1u);
    EXPECT_EQ(small.records[0].bit_count, 40u);
    EXPECT_EQ(small.data(), ramp(5));
    EXPECT_TRUE(ProxyPayload::from_data({}, 0, false).records.empty());
    // Missing bytes read as zero.
    EXPECT_EQ(ProxyPayload::from_data(ramp(2), 32, false).data(), (std::vector<std::uint8_t>{1, 2, 0, 0}));
}

TEST(ProxyPayload, DataToleratesInconsistentRecords) {
    ProxyPayload p;
    p.bit_count = 24;
    p.records = {{{9, 9}, 1, 8, 16}, {{1, 2, 3}, 0, 0, 24}, {{7}, 2, 800, 8}};
    EXPECT_EQ(p.data(), (std::vector<std::uint8_t>{1, 9, 9}));  // index order, later overwrites, far one ignored
}

std::vector<SemanticProperty> all_types() {
    return {
        {"AcDbA", 1, {std::string("text é")}},
        {"AcDbA", 290, {true}},
        {"AcDbA", 280, {std::uint8_t{200}}},
        {"AcDbB", 70, {std::int16_t{-3}}},
        {"AcDbB", 90, {std::int32_t{-70000}}},
        {"AcDbB", 160, {std::int64_t{-5}}},
        {"AcDbB", 40, {2.5}},
        {"AcDbB", 340, {std::uint64_t{0x2A}}},
        {"AcDbB", 310, {std::vector<std::uint8_t>{0, 1, 2}}},
    };
}

TEST(RegisteredClassEnvelope, RoundTripsEveryValueType) {
    auto inner = ProxyPayload::from_data(ramp(3), 21, true);
    auto env = encode_registered_class_envelope("MYOBJ", "AcDbMyObject", all_types(), inner);
    EXPECT_FALSE(env.from_bit_stream);
    auto back = decode_registered_class_envelope(env);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dxf_name, "MYOBJ");
    EXPECT_EQ(back->class_name, "AcDbMyObject");
    EXPECT_EQ(back->properties, all_types());
    EXPECT_EQ(back->payload, ProxyPayload::from_data(inner.data(), 21, true));
}

// Builds an envelope by hand so that single fields can be made wrong.
std::vector<std::uint8_t> envelope_bytes(std::uint8_t flag, std::uint32_t bits, std::size_t inner_bytes) {
    std::vector<std::uint8_t> b;
    for (char c : std::string_view("DRAVIX-REGISTERED-CLASS\0", 24)) b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(1);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(1), b.push_back('A');
    u32(0);
    b.push_back(flag);
    u32(bits);
    u32(static_cast<std::uint32_t>(inner_bytes));
    b.insert(b.end(), inner_bytes, 0xAA);
    u32(0);
    return b;
}

std::optional<RegisteredClassEnvelope> decode_bytes(const std::vector<std::uint8_t>& b) {
    return decode_registered_class_envelope(ProxyPayload::from_data(b, static_cast<std::uint32_t>(8 * b.size()), false));
}

TEST(RegisteredClassEnvelope, RejectsMalformedInput) {
    EXPECT_FALSE(decode_bytes(envelope_bytes(0, 15, 2)));
    EXPECT_TRUE(decode_bytes(envelope_bytes(1, 15, 2)));
    EXPECT_TRUE(decode_bytes(envelope_bytes(0, 16, 2)));
    EXPECT_FALSE(decode_bytes(envelope_bytes(2, 16, 2)));
    EXPECT_FALSE(decode_bytes(envelope_bytes(1, 17, 2)));
    auto trailing = envelope_bytes(0, 16, 2);
    trailing.push_back(0);
    EXPECT_FALSE(decode_bytes(trailing));
    auto bad_version = envelope_bytes(0, 16, 2);
    bad_version[24] = 2;
    EXPECT_FALSE(decode_bytes(bad_version));
    auto cut = envelope_bytes(0, 16, 2);
    cut.resize(cut.size() - 5);
    EXPECT_FALSE(decode_bytes(cut));
    auto bad_utf8 = envelope_bytes(0, 16, 2);
    bad_utf8[29] = 0xFF;  // the one byte of the DXF name
    EXPECT_FALSE(decode_bytes(bad_utf8));
    auto too_many = envelope_bytes(0, 16, 2);
    too_many[too_many.size() - 2] = 0x10;  // a property count above the limit
    EXPECT_FALSE(decode_bytes(too_many));
    EXPECT_FALSE(decode_bytes({}));
    EXPECT_FALSE(decode_bytes(ramp(40)));
}

TEST(ProxyReferences, KindsFollowPositionThenCode) {
    std::vector<SemanticProperty> props = {
        {"", 331, {std::uint64_t{1}}}, {"", 345, {std::uint64_t{2}}}, {"", 352, {std::uint64_t{3}}},
        {"", 365, {std::uint64_t{4}}}, {"", 1005, {std::uint64_t{5}}}, {"", 340, {std::string("x")}},
    };
    auto refs = references_from_properties(props, {});
    ASSERT_EQ(refs.size(), 4u);
    std::uint8_t kinds[] = {3, 4, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(refs[i].handle, std::uint64_t(i + 1));
        EXPECT_EQ(refs[i].kind, kinds[i]);
    }
    auto kept = references_from_properties(props, {{9, ProxyObjectReference::HardOwner}, {9, ProxyObjectReference::Unset}});
    EXPECT_EQ(kept[0].kind, ProxyObjectReference::HardOwner);
    EXPECT_EQ(kept[1].kind, ProxyObjectReference::HardPointer);
}

}  // namespace
}  // namespace dravix
