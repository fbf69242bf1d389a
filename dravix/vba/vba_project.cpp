#include "dravix/vba/vba_project.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dravix/types/code_page.hpp"

namespace dravix {
namespace {

constexpr std::size_t CHUNK = 4096;

std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) { return u16(b, at) | std::uint32_t(u16(b, at + 2)) << 16; }
void put16(std::vector<std::uint8_t>& o, std::uint16_t v) { o.push_back(std::uint8_t(v)), o.push_back(std::uint8_t(v >> 8)); }
void put32(std::vector<std::uint8_t>& o, std::uint32_t v) { put16(o, std::uint16_t(v)), put16(o, std::uint16_t(v >> 16)); }

// One compressed chunk's data into out; false on a malformed token.
bool decompress_chunk(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    std::size_t start = out.size(), i = 0;
    while (i < data.size() && out.size() - start < CHUNK) {
        std::uint8_t flags = data[i++];
        for (int bit = 0; bit < 8 && i < data.size() && out.size() - start < CHUNK; ++bit) {
            if (!(flags >> bit & 1)) {
                out.push_back(data[i++]);
                continue;
            }
            if (data.size() - i < 2) return false;
            std::uint16_t token = u16(data, i);
            i += 2;
            std::size_t d = out.size() - start;
            int bits = d <= 16 ? 4 : static_cast<int>(std::bit_width(d - 1));
            std::size_t offset = (token >> (16 - bits)) + 1, length = (token & (0xFFFFu >> bits)) + 3;
            if (offset > d) return false;
            for (std::size_t k = 0; k < length && out.size() - start < CHUNK; ++k) out.push_back(out[out.size() - offset]);
        }
    }
    return true;
}

std::string text_of(std::span<const std::uint8_t> b, std::uint16_t cp) {
    if (!b.empty() && b.back() == 0) b = b.first(b.size() - 1);
    return decode_code_page(b, cp);
}

std::string unicode_of(std::span<const std::uint8_t> b) {
    std::size_t units = b.size() / 2, end = 0;
    while (end < units && (b[2 * end] | b[2 * end + 1]) != 0) ++end;
    return decode_utf16le(b.first(2 * end));
}

VbaDirectoryRecord decode_directory_record(std::uint16_t id, std::span<const std::uint8_t> b, std::uint16_t cp) {
    auto raw = [&] { return VbaDirectoryRecord{id, BinaryRecord::split(b)}; };
    switch (id) {
        case 1: case 2: case 7: case 8: case 20: case 30: case 49:
            return b.size() == 4 ? VbaDirectoryRecord{id, u32(b, 0)} : raw();
        case 3: case 15: case 19: case 44:
            return b.size() == 2 ? VbaDirectoryRecord{id, u16(b, 0)} : raw();
        case 16: case 33: case 34: case 37: case 40: case 43:
            return b.empty() ? VbaDirectoryRecord{id, VbaEmpty{}} : raw();
        case 9:
            return b.size() >= 6 ? VbaDirectoryRecord{id, VbaVersion{u32(b, 0), u16(b, 4)}} : raw();
        case 4: case 5: case 6: case 12: case 22: case 25: case 26: case 28: case 61: {
            std::string t = text_of(b, cp);
            return {id, VbaText{t, t, BinaryRecord::split(b), cp, false}};
        }
        case 50: case 60: case 62: case 64: case 71: case 72: {
            std::string t = unicode_of(b);
            return {id, VbaText{t, t, BinaryRecord::split(b), cp, true}};
        }
        default: return raw();
    }
}

void encode_directory_record(const VbaDirectoryRecord& r, std::uint16_t cp, std::vector<std::uint8_t>& out) {
    put16(out, r.id);
    std::vector<std::uint8_t> body;
    std::uint32_t size_field = 0;
    if (const auto* v = std::get_if<std::uint16_t>(&r.payload)) put16(body, *v);
    else if (const auto* v = std::get_if<std::uint32_t>(&r.payload)) put32(body, *v);
    else if (const auto* v = std::get_if<VbaVersion>(&r.payload)) put32(body, v->major), put16(body, v->minor), size_field = 4;
    else if (const auto* t = std::get_if<VbaText>(&r.payload)) {
        if (t->text == t->decoded_text && (t->unicode || t->code_page == cp)) body = BinaryRecord::join(t->bytes);
        else if (t->unicode) body = encode_code_page(t->text, 1200);
        else body = encode_code_page(t->text, cp), body.push_back(0);
    } else if (const auto* raw = std::get_if<std::vector<BinaryRecord>>(&r.payload)) body = BinaryRecord::join(*raw);
    put32(out, std::holds_alternative<VbaVersion>(r.payload) ? size_field : static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

std::vector<std::uint8_t> compress_container(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out{0x01};
    for (std::size_t at = 0; at < bytes.size(); at += CHUNK) {
        std::size_t n = std::min(CHUNK, bytes.size() - at);
        put16(out, static_cast<std::uint16_t>(0x3000 | (n - 1)));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> decompress_container(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes[0] != 0x01) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::size_t at = 1;
    while (at < bytes.size()) {
        if (bytes.size() - at < 2) return std::nullopt;
        std::uint16_t header = u16(bytes, at);
        if ((header >> 12 & 0x7) != 0x3) return std::nullopt;
        std::size_t length = (header & 0xFFF) + 3;
        if (bytes.size() - at < length) return std::nullopt;
        auto data = bytes.subspan(at + 2, length - 2);
        if (header & 0x8000) {
            if (!decompress_chunk(data, out)) return std::nullopt;
        } else {
            out.insert(out.end(), data.begin(), data.end());
        }
        at += length;
    }
    return out;
}

std::optional<VbaDirectoryStream> VbaDirectoryStream::decode(std::span<const std::uint8_t> bytes) {
    auto plain = decompress_container(bytes);
    if (!plain) return std::nullopt;
    std::span<const std::uint8_t> b(*plain);
    std::vector<std::pair<std::uint16_t, std::span<const std::uint8_t>>> raw;
    // Records end where only zero padding remains.
    std::size_t end = b.size();
    while (end > 0 && b[end - 1] == 0) --end;
    std::size_t at = 0;
    while (at < end) {
        if (b.size() - at < 6) return std::nullopt;
        std::uint16_t id = u16(b, at);
        std::uint64_t size = std::uint64_t(u32(b, at + 2)) + (id == 9 ? 2 : 0);
        if (b.size() - at - 6 < size) return std::nullopt;
        raw.emplace_back(id, b.subspan(at + 6, static_cast<std::size_t>(size)));
        at += 6 + static_cast<std::size_t>(size);
    }
    VbaDirectoryStream s;
    auto cp_record = std::find_if(raw.begin(), raw.end(), [](const auto& r) { return r.first == 3; });
    s.code_page = cp_record != raw.end() && cp_record->second.size() >= 2 ? u16(cp_record->second, 0) : 1252;
    s.decoded_code_page = s.code_page;
    for (const auto& [id, data] : raw) s.records.push_back(decode_directory_record(id, data, s.code_page));
    s.decoded_records = s.records;
    s.compressed = BinaryRecord::split(bytes);
    return s;
}

std::vector<VbaModuleDescriptor> VbaDirectoryStream::module_descriptors() const {
    std::vector<VbaModuleDescriptor> out;
    VbaModuleDescriptor current;
    current.code_page = code_page;
    for (const auto& r : records) {
        const auto* text = std::get_if<VbaText>(&r.payload);
        if ((r.id == 25 || r.id == 71) && text) current.name = text->text;
        else if ((r.id == 26 || r.id == 50) && text) current.stream_name = text->text;
        else if (r.id == 49 && std::holds_alternative<std::uint32_t>(r.payload)) current.text_offset = std::get<std::uint32_t>(r.payload);
        else if (r.id == 43) {
            if (!current.stream_name.empty()) out.push_back(current);
            current = VbaModuleDescriptor{};
            current.code_page = code_page;
        }
    }
    return out;
}

std::vector<std::uint8_t> VbaDirectoryStream::encode() const {
    if (code_page == decoded_code_page && records == decoded_records) return BinaryRecord::join(compressed);
    std::vector<std::uint8_t> plain;
    for (const auto& r : records) encode_directory_record(r, code_page, plain);
    return compress_container(plain);
}

std::optional<VbaModuleStream> VbaModuleStream::decode(std::span<const std::uint8_t> bytes, std::uint32_t text_offset,
                                                       std::uint16_t code_page) {
    if (bytes.size() < text_offset) return std::nullopt;
    auto source = decompress_container(bytes.subspan(text_offset));
    if (!source) return std::nullopt;
    VbaModuleStream m;
    m.source = m.decoded_source = decode_code_page(*source, code_page);
    m.performance_cache = BinaryRecord::split(bytes.first(text_offset));
    m.compressed_source = BinaryRecord::split(bytes.subspan(text_offset));
    m.text_offset = m.decoded_text_offset = text_offset;
    m.code_page = m.decoded_code_page = code_page;
    return m;
}

std::vector<std::uint8_t> VbaModuleStream::encode() const {
    auto out = BinaryRecord::join(performance_cache);
    out.resize(text_offset, 0);
    std::vector<std::uint8_t> tail;
    if (source == decoded_source && code_page == decoded_code_page && text_offset == decoded_text_offset)
        tail = BinaryRecord::join(compressed_source);
    else
        tail = compress_container(encode_code_page(source, code_page));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace dravix
