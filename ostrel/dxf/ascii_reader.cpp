#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/text_scan.hpp"
#include "ostrel/dxf/unescape.hpp"
#include "quorvane/base/numeric.hpp"

namespace ostrel::dxf {

namespace {

constexpr std::size_t kGroupCodeShown = 40;

// One line of raw bytes and where the next one starts.
std::optional<std::string_view> next_line(std::string_view s, std::size_t& pos) {
    if (pos >= s.size()) return std::nullopt;
    std::size_t end = pos;
    // One comparison per byte in the common case: line ends are below 0x0E.
    while (end < s.size()) {
        const auto c = static_cast<unsigned char>(s[end]);
        if (c <= '\r' && (c == '\n' || c == '\r')) break;
        ++end;
    }
    const auto line = s.substr(pos, end - pos);
    pos = end;
    if (pos < s.size()) pos += (s[pos] == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n') ? 2 : 1;
    return line;
}

Value int_value(std::string_view t, GroupClass cls) {
    if (auto n = parse_i64(t)) return Value::integer(*n);
    const auto x = parse_real(t);
    if (!x || !std::isfinite(*x)) return Value::integer(0);
    return Value::integer(clamp_to_class(quorvane::sat_cast<std::int64_t>(*x), cls));
}

// The hexadecimal digits of a line, padded to an even count; a clean line
// stays a view.
std::string_view binary_digits(std::string_view line, std::string& scratch) {
    const bool clean = line.size() % 2 == 0 && std::all_of(line.begin(), line.end(), is_hex_digit);
    if (clean) return line;
    scratch.clear();
    for (char c : line)
        if (is_hex_digit(c)) scratch += c;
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
            const auto x = parse_real(trim_unicode(line));
            return Value::real(x && std::isfinite(*x) ? *x : 0.0);
        }
        case GroupClass::Int16:
        case GroupClass::Int32:
        case GroupClass::Int64: return int_value(trim_unicode(line), cls);
        case GroupClass::Bool: {
            const auto n = parse_i64(trim_unicode(line));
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

std::expected<void, DxfError> AsciiParser::run(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // U+FEFF
    AsciiLines lines(text);
    std::uint64_t line_no = 0;
    while (true) {
        const auto code_line = lines.next();
        if (!code_line) break;
        ++line_no;
        const auto trimmed = trim_unicode(*code_line);
        if (trimmed.empty()) continue;
        const auto code = parse_i32(trimmed);
        if (!code)
            return std::unexpected(DxfError::bad_group_code(line_no, std::string(utf8_prefix(trimmed, kGroupCodeShown))));
        const auto value_line = lines.next();
        if (!value_line) return std::unexpected(DxfError::unexpected_eof());
        ++line_no;
        if (value_line->size() > Value::kMaxText) return std::unexpected(DxfError::out_of_memory(list_.size() + 1));
        const Tag tag{*code, value_of(*code, *value_line)};
        list_.push(tag);
        if (list_.size() > limit_) return std::unexpected(DxfError::too_large(list_.size(), limit_));
        if (tag.code == 0 && trim_end_unicode(tag.text()) == "EOF") break;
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

std::optional<std::string_view> AsciiLines::next() { return next_line(text_, pos_); }

std::uint64_t count_ascii_pairs(std::string_view bytes) {
    std::size_t pos = 0;
    std::uint64_t pairs = 0;
    while (auto line = next_line(bytes, pos)) {
        const auto code = trim_ascii(*line);
        if (code.empty()) continue;
        const auto value = next_line(bytes, pos);
        if (!value) break;
        ++pairs;
        if (code == "0" && trim_ascii(*value) == "EOF") break;
    }
    return pairs;
}

std::expected<TagList, DxfError> ascii_tags(std::string_view text, std::uint64_t limit, std::uint64_t estimate) {
    return parse_ascii_into(TagList{}, text, limit, estimate);
}

std::expected<TagList, DxfError> parse_with_limit(std::span<const std::byte> bytes, std::uint64_t limit) {
    const std::string_view raw = as_chars(bytes);
    if (raw.size() >= kBinarySentinel.size() && raw.starts_with(kBinarySentinel))
        return parse_binary_with_limit(bytes.subspan(kBinarySentinel.size()), limit);
    const std::string_view body = raw.starts_with("\xEF\xBB\xBF") ? raw.substr(3) : raw;
    const std::uint64_t pairs = count_ascii_pairs(body);
    if (pairs > limit) return std::unexpected(DxfError::too_large(pairs, limit));

    TagList list;
    CowText decoded = codepage::decode_ascii_file(body);
    std::string_view text = decoded.view();
    if (decoded.is_owned()) text = list.adopt(std::move(decoded).take());
    return parse_ascii_into(std::move(list), text, limit, pairs);
}

}  // namespace ostrel::dxf
