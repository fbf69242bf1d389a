#include "quorvane/fonts/ttf_face.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "quorvane/fonts/ttf_text.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <mutex>
#include <utility>

namespace quorvane::fonts::ttf {

namespace {

constexpr std::uint32_t kMaxCollectionFaces = 32;
constexpr std::size_t kMaxNameRecordsPerId = 64;
constexpr std::size_t kMaxNameChars = 256;
// Open fonts kept for reuse. Opening is cheap, but the first query of each table pays for
// its validation, which for a large character map is worth keeping.
constexpr std::size_t kOpenCacheLimit = 256;

std::uint32_t be32(const std::byte* p) {
    return std::to_integer<std::uint32_t>(p[0]) << 24 | std::to_integer<std::uint32_t>(p[1]) << 16 |
           std::to_integer<std::uint32_t>(p[2]) << 8 | std::to_integer<std::uint32_t>(p[3]);
}

std::uint16_t be16(std::span<const std::uint8_t> s, std::size_t at) {
    return static_cast<std::uint16_t>(s[at] << 8 | s[at + 1]);
}

// The blob keeps its own reference to the bytes, so HarfBuzz objects made from it stay
// valid however long they live.
hb_blob_t* make_blob(const SharedBytes& data) {
    if (!data || data->size() > UINT_MAX) return nullptr;
    auto* keep = new SharedBytes(data);
    return hb_blob_create(reinterpret_cast<const char*>(data->data()), static_cast<unsigned>(data->size()),
                          HB_MEMORY_MODE_READONLY, keep,
                          [](void* p) { delete static_cast<SharedBytes*>(p); });
}

// A face opens when its table directory is readable and holds the tables every font has.
bool face_opens(hb_face_t* face) {
    unsigned count = 0;
    if (hb_face_get_table_tags(face, 0, &count, nullptr) == 0) return false;
    hb_blob_t* head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
    hb_blob_t* maxp = hb_face_reference_table(face, HB_TAG('m', 'a', 'x', 'p'));
    bool ok = hb_blob_get_length(head) >= 54 && hb_blob_get_length(maxp) >= 6;
    hb_blob_destroy(head);
    hb_blob_destroy(maxp);
    return ok;
}

HbFont open_uncached(const SharedBytes& data, std::uint32_t index) {
    hb_blob_t* blob = make_blob(data);
    if (!blob) return nullptr;
    hb_face_t* face = hb_face_create(blob, index);
    hb_blob_destroy(blob);
    if (!face_opens(face)) {
        hb_face_destroy(face);
        return nullptr;
    }
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    hb_font_make_immutable(font);
    return HbFont(font, hb_font_destroy);
}

struct OpenEntry {
    SharedBytes data;  // keeps the key's address from being reused while the entry lives
    HbFont font;
};

struct OpenCache {
    std::mutex mutex;
    std::map<std::pair<const void*, std::uint32_t>, OpenEntry> map;
};

OpenCache& open_cache() {
    static OpenCache cache;
    return cache;
}

// A table's bytes as HarfBuzz holds them; empty when the table is missing.
class Table {
public:
    Table(hb_font_t* font, hb_tag_t tag) : blob_(hb_face_reference_table(hb_font_get_face(font), tag)) {
        unsigned length = 0;
        const char* p = hb_blob_get_data(blob_, &length);
        if (p) bytes_ = {reinterpret_cast<const std::uint8_t*>(p), length};
    }
    ~Table() { hb_blob_destroy(blob_); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    hb_blob_t* blob_;
    std::span<const std::uint8_t> bytes_;
};

struct NameRecord {
    std::uint16_t platform, encoding, name_id;
    std::span<const std::uint8_t> bytes;  // empty span with ok=false when out of bounds
    bool in_bounds;
};

std::vector<NameRecord> name_records(std::span<const std::uint8_t> t) {
    std::vector<NameRecord> out;
    if (t.size() < 6) return out;
    const std::size_t count = be16(t, 2);
    const std::size_t strings = be16(t, 4);
    for (std::size_t i = 0; i < count && 6 + 12 * (i + 1) <= t.size(); ++i) {
        const std::size_t r = 6 + 12 * i;
        NameRecord rec{be16(t, r), be16(t, r + 2), be16(t, r + 6), {}, false};
        const std::size_t length = be16(t, r + 8);
        const std::size_t start = strings + be16(t, r + 10);
        if (start <= t.size() && length <= t.size() - start) {
            rec.bytes = t.subspan(start, length);
            rec.in_bounds = true;
        }
        out.push_back(rec);
    }
    return out;
}

void lower_into(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(ostrel::base::ascii_lower(static_cast<char>(c)));
        return;
    }
    // One character at a time, so that no context rule (final sigma) applies.
    UChar src[2];
    int32_t n = 0;
    UBool err = false;
    U16_APPEND(src, n, 2, static_cast<UChar32>(c), err);
    if (err) {
        ostrel::base::append_utf8(out, kReplacementChar);
        return;
    }
    UChar dst[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = u_strToLower(dst, 8, src, n, "", &status);
    if (U_FAILURE(status)) {
        ostrel::base::append_utf8(out, c);
        return;
    }
    for (int32_t i = 0; i < len;) {
        UChar32 ch;
        U16_NEXT(dst, i, len, ch);
        ostrel::base::append_utf8(out, static_cast<char32_t>(ch));
    }
}

}  // namespace

HbFont Face::open() const {
    if (!data) return nullptr;
    auto& cache = open_cache();
    std::lock_guard lock(cache.mutex);
    const auto key = std::pair<const void*, std::uint32_t>{data.get(), index};
    if (auto it = cache.map.find(key); it != cache.map.end()) return it->second.font;
    HbFont font = open_uncached(data, index);
    if (cache.map.size() >= kOpenCacheLimit) cache.map.clear();
    cache.map.emplace(key, OpenEntry{data, font});
    return font;
}

std::vector<Face> faces(const SharedBytes& data) {
    if (!data || data->size() < 12) return {};
    const std::byte* p = data->data();
    const std::uint32_t tag = be32(p);
    if (tag == 0x00010000 || tag == HB_TAG('O', 'T', 'T', 'O') || tag == HB_TAG('t', 'r', 'u', 'e'))
        return {Face{data, 0}};
    if (tag != HB_TAG('t', 't', 'c', 'f')) return {};
    const std::uint64_t n = be32(p + 8);
    if (data->size() < 12 + 4 * n) return {};
    std::vector<Face> out;
    for (std::uint32_t i = 0; i < std::min<std::uint64_t>(n, kMaxCollectionFaces); ++i) {
        Face face{data, i};
        if (face.open()) out.push_back(face);
    }
    return out;
}

std::string norm(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : ostrel::base::to_utf32(text)) {
        if (c == U' ' || c == U'-' || c == U'_') continue;
        lower_into(out, c);
    }
    return out;
}

std::vector<std::string> Face::names() const {
    HbFont font = open();
    if (!font) return {};
    const Table table(font.get(), HB_TAG('n', 'a', 'm', 'e'));
    const std::vector<NameRecord> records = name_records(table.bytes());
    std::vector<std::string> out;
    for (std::uint16_t id : {1, 16, 4}) {
        std::size_t taken = 0;
        for (const NameRecord& rec : records) {
            if (rec.name_id != id) continue;
            if (++taken > kMaxNameRecordsPerId) break;
            // A record that does not decode (an encoding we cannot read, broken UTF-16)
            // is passed over: the same name usually stands in another record, and giving
            // up on the whole name ID would leave the font unmatchable by its family.
            auto text = rec.in_bounds ? decode_name_record(rec.platform, rec.encoding, rec.bytes)
                                      : std::nullopt;
            if (!text) continue;
            if (text->size() > kMaxNameChars) text->resize(kMaxNameChars);
            out.push_back(norm(ostrel::base::to_utf8(*text)));
        }
    }
    return out;
}

bool Face::has_glyph(char32_t ch) const {
    HbFont font = open();
    hb_codepoint_t gid = 0;
    return font && hb_font_get_nominal_glyph(font.get(), ch, &gid);
}

std::vector<std::optional<std::uint32_t>> Face::glyph_ids(std::span<const char32_t> chars) const {
    std::vector<std::optional<std::uint32_t>> out(chars.size());
    HbFont font = open();
    if (!font) return out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        hb_codepoint_t gid = 0;
        if (hb_font_get_nominal_glyph(font.get(), chars[i], &gid)) out[i] = gid;
    }
    return out;
}

bool Face::has_joining_features() const {
    HbFont font = open();
    if (!font) return false;
    const Table table(font.get(), HB_TAG('G', 'S', 'U', 'B'));
    const std::span<const std::uint8_t> s = table.bytes();
    if (s.size() < 10) return false;
    const std::size_t list = be16(s, 6);
    if (list == 0 || list + 2 > s.size()) return false;
    const std::size_t count = be16(s, list);
    if (list + 2 + 6 * count > s.size()) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t r = list + 2 + 6 * i;
        const std::uint32_t tag = static_cast<std::uint32_t>(be16(s, r)) << 16 | be16(s, r + 2);
        if (tag == HB_TAG('i', 'n', 'i', 't') || tag == HB_TAG('m', 'e', 'd', 'i') ||
            tag == HB_TAG('f', 'i', 'n', 'a'))
            return true;
    }
    return false;
}

}  // namespace quorvane::fonts::ttf
