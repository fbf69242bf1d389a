#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/saturate.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/unescape.hpp"

namespace ostrel::dxf {

namespace {

constexpr std::size_t kGroupCodeShown = 40;

// One line of raw bytes and where the next one starts.
std::optional<std::string_view> next_line(std::string_view s, std::size_t& pos) {
    if (pos >= s.size()) return std::nullopt;
    std::size_t end = pos;
    while (end < s.size() && s[end] != '\n' && s[end] != '\r') ++end;
    const auto line = s.substr(pos, end - pos);
    pos = end;
    if (pos < s.size()) pos += (s[pos] == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n') ? 2 : 1;
    return line;
}

#if defined(__SSE2__)
// Sums the byte counters of a block and clears them.
std::uint64_t drain(__m128i& counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    counts = _mm_setzero_si128();
    return static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}
#endif

// The line breaks of a text (CR LF, CR or LF each count once): LF bytes plus
// CR bytes not followed by LF. A cheap bound for the pair count, since every
// pair takes two lines.
std::uint64_t line_breaks(std::string_view s) {
    const char* p = s.data();
    const std::size_t n = s.size();
    std::uint64_t breaks = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i vlf = _mm_set1_epi8('\n');
    const __m128i vcr = _mm_set1_epi8('\r');
    __m128i counts = _mm_setzero_si128();  // per byte lane, at most 255 blocks
    int blocks = 0;
    for (; i + 17 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i lone_cr = _mm_andnot_si128(_mm_cmpeq_epi8(next, vlf), _mm_cmpeq_epi8(v, vcr));
        counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(v, vlf), lone_cr));
        if (++blocks == 255) breaks += drain(counts), blocks = 0;
    }
    breaks += drain(counts);
#endif
    for (; i < n; ++i) breaks += p[i] == '\n' || (p[i] == '\r' && !(i + 1 < n && p[i + 1] == '\n'));
    return breaks;
}

// A group code line in its usual form, digits with blanks around them; other
// forms take the general path.
std::optional<std::int32_t> plain_code(std::string_view line) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    std::int32_t v = 0;
    while (i < n && i - start < 9 && line[i] >= '0' && line[i] <= '9') v = v * 10 + (line[i++] - '0');
    if (i == start) return std::nullopt;
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i != n) return std::nullopt;
    return v;
}

Value int_value(std::string_view t, GroupClass cls) {
    if (auto n = base::parse_i64(t)) return Value::integer(*n);
    const auto x = base::parse_real(t);
    if (!x || !std::isfinite(*x)) return Value::integer(0);
    return Value::integer(clamp_to_class(base::sat_cast<std::int64_t>(*x), cls));
}

// The hexadecimal digits of a line, padded to an even count; a clean line
// stays a view.
std::string_view binary_digits(std::string_view line, std::string& scratch) {
    const bool clean = line.size() % 2 == 0 && std::all_of(line.begin(), line.end(), base::is_hex_digit);
    if (clean) return line;
    scratch.clear();
    for (char c : line)
        if (base::is_hex_digit(c)) scratch += c;
    if (scratch.size() % 2 != 0) scratch += '0';
    return scratch;
}

class AsciiParser {
public:
    AsciiParser(TagList& list, std::uint64_t limit) : list_(list), limit_(limit) {}

    std::expected<void, DxfError> run(std::string_view text);

private:
    // Makes a text value, copying it into the list when it is not a view of text.
    Value text_value(std::string_view s, bool binary, bool in_scratch) {
        if (in_scratch) s = list_.store(s);
        return binary ? Value::binary(s) : Value::str(s);
    }
    Value value_of(std::int32_t code, std::string_view line);

    TagList& list_;
    std::uint64_t limit_;
    std::string scratch_;
};

Value AsciiParser::value_of(std::int32_t code, std::string_view line) {
    const GroupClass cls = group_class(code);
    switch (cls) {
        case GroupClass::Real: {
            if (const auto plain = base::parse_plain_decimal(line)) return Value::real(*plain);
            const auto x = base::parse_real(base::trim_unicode(line));
            return Value::real(x && std::isfinite(*x) ? *x : 0.0);
        }
        case GroupClass::Int16:
        case GroupClass::Int32:
        case GroupClass::Int64: return int_value(base::trim_unicode(line), cls);
        case GroupClass::Bool: {
            const auto n = base::parse_i64(base::trim_unicode(line));
            return Value::boolean(n && *n != 0);
        }
        case GroupClass::Binary: {
            const auto hex = binary_digits(line, scratch_);
            if (hex.empty()) return Value::binary({});
            return text_value(hex, true, hex.data() == scratch_.data());
        }
        case GroupClass::Text: break;
    }
    if (!has_escape(line)) return Value::str(line);
    scratch_.clear();
    unescape_found(line, scratch_);
    return text_value(scratch_, false, true);
}

// Flattened: the line scan and the value typing are inlined into the loop,
// which runs once per tag of files with tens of millions of tags.
[[gnu::flatten]] std::expected<void, DxfError> AsciiParser::run(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // U+FEFF
    AsciiLines lines(text);
    std::uint64_t line_no = 0;
    while (true) {
        const auto code_line = lines.next();
        if (!code_line) break;
        ++line_no;
        auto code = plain_code(*code_line);
        if (!code) {
            const auto trimmed = base::trim_unicode(*code_line);
            if (trimmed.empty()) continue;
            code = base::parse_i32(trimmed);
            if (!code)
                return std::unexpected(
                    DxfError::bad_group_code(line_no, std::string(base::utf8_prefix(trimmed, kGroupCodeShown))));
        }
        const auto value_line = lines.next();
        if (!value_line) return std::unexpected(DxfError::unexpected_eof());
        ++line_no;
        if (value_line->size() > Value::kMaxText) return std::unexpected(DxfError::out_of_memory(list_.size() + 1));
        const Tag tag{*code, value_of(*code, *value_line)};
        list_.push(tag);
        if (list_.size() > limit_) return std::unexpected(DxfError::too_large(list_.size(), limit_));
        if (tag.code == 0 && base::trim_end_unicode(tag.text()) == "EOF") break;
    }
    if (list_.empty()) return std::unexpected(DxfError::not_dxf());
    return {};
}

std::expected<TagList, DxfError> parse_ascii_into(TagList list, std::string_view text, std::uint64_t limit,
                                                  std::uint64_t estimate) {
    try {
        list.reserve(static_cast<std::size_t>(std::min(limit, estimate)));
    } catch (const std::bad_alloc&) {
        return std::unexpected(DxfError::out_of_memory(estimate));
    } catch (const std::length_error&) {
        return std::unexpected(DxfError::out_of_memory(estimate));
    }
    try {
        AsciiParser parser(list, limit);
        if (auto r = parser.run(text); !r) return std::unexpected(r.error());
    } catch (const std::bad_alloc&) {
        return std::unexpected(DxfError::out_of_memory(std::max<std::uint64_t>(estimate, list.size())));
    }
    return list;
}

}  // namespace

// Where the line that starts at pos ends: the first CR or LF, or the end.
// DXF lines are short, so one 16-byte window usually holds several line ends.
std::size_t AsciiLines::line_end(std::size_t pos) {
    const char* p = text_.data();
    const std::size_t n = text_.size();
#if defined(__SSE2__)
    if (pos >= window_ && pos - window_ < 16) {
        if (const unsigned rest = ends_ >> (pos - window_); rest != 0)
            return pos + static_cast<std::size_t>(std::countr_zero(rest));
        pos = window_ + 16;
    }
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (pos + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos));
        window_ = pos;
        ends_ = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        if (ends_ != 0) return pos + static_cast<std::size_t>(std::countr_zero(ends_));
        pos += 16;
    }
#endif
    while (pos < n && p[pos] != '\n' && p[pos] != '\r') ++pos;
    return pos;
}

std::optional<std::string_view> AsciiLines::next() {
    const std::size_t n = text_.size();
    if (pos_ >= n) return std::nullopt;
    const std::size_t end = line_end(pos_);
    const auto line = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (end < n) pos_ += (text_[end] == '\r' && end + 1 < n && text_[end + 1] == '\n') ? 2 : 1;
    return line;
}

std::uint64_t count_ascii_pairs(std::string_view bytes) {
    std::size_t pos = 0;
    std::uint64_t pairs = 0;
    while (auto line = next_line(bytes, pos)) {
        const auto code = base::trim_ascii(*line);
        if (code.empty()) continue;
        const auto value = next_line(bytes, pos);
        if (!value) break;
        ++pairs;
        if (code == "0" && base::trim_ascii(*value) == "EOF") break;
    }
    return pairs;
}

std::expected<TagList, DxfError> ascii_tags(std::string_view text, std::uint64_t limit, std::uint64_t estimate) {
    return parse_ascii_into(TagList{}, text, limit, estimate);
}

std::expected<TagList, DxfError> parse_with_limit(std::span<const std::byte> bytes, std::uint64_t limit) {
    const std::string_view raw = base::as_chars(bytes);
    if (raw.size() >= kBinarySentinel.size() && raw.starts_with(kBinarySentinel))
        return parse_binary_with_limit(bytes.subspan(kBinarySentinel.size()), limit);
    const std::string_view body = raw.starts_with("\xEF\xBB\xBF") ? raw.substr(3) : raw;
    // The line breaks bound the pairs from above; only a file that may be over
    // the limit is counted exactly, so that the refusal names its real size.
    std::uint64_t pairs = line_breaks(body) / 2 + 1;
    if (pairs > limit) {
        pairs = count_ascii_pairs(body);
        if (pairs > limit) return std::unexpected(DxfError::too_large(pairs, limit));
    }

    TagList list;
    CowText decoded = codepage::decode_ascii_file(body);
    std::string_view text = decoded.view();
    if (decoded.is_owned()) text = list.adopt(std::move(decoded).take());
    return parse_ascii_into(std::move(list), text, limit, pairs);
}

}  // namespace ostrel::dxf
