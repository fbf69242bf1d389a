#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/unescape.hpp"

namespace ostrel::dxf {

namespace {

enum class CodeForm { OneByte, TwoByte };

CodeForm choose_form(std::string_view d) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(d[i]); };
    if (d.size() == 1) return CodeForm::TwoByte;
    if (b(0) == 0) return b(1) != 0 ? CodeForm::OneByte : CodeForm::TwoByte;
    if (b(0) == 255) {
        if (d.size() > 2) {
            const unsigned v = b(1) | b(2) << 8;
            if (v >= 255 && v <= 1071) return CodeForm::OneByte;
        }
        return CodeForm::TwoByte;
    }
    return CodeForm::TwoByte;
}

class BinaryParser {
public:
    BinaryParser(std::string_view data, std::uint64_t limit, codepage::BinaryText& text)
        : d_(data), limit_(limit), text_(text) {}

    std::expected<TagList, DxfError> run() {
        try {
            return parse();
        } catch (const std::bad_alloc&) {
            return std::unexpected(DxfError::out_of_memory(list_.size() + 1));
        }
    }

private:
    std::expected<TagList, DxfError> parse();
    template <class T>
    bool read_le(T& out) {
        if (d_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&out, d_.data() + pos_, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) out = std::byteswap(out);
        pos_ += sizeof(T);
        return true;
    }
    bool read_code(CodeForm form, std::int32_t& code);
    std::expected<Value, DxfError> read_value(std::int32_t code);
    std::expected<Value, DxfError> read_text(std::int32_t code);
    std::expected<Value, DxfError> read_chunk();
    std::expected<void, DxfError> append(Tag tag);

    std::string_view d_;
    std::size_t pos_ = 0;
    std::uint64_t limit_;
    codepage::BinaryText& text_;
    TagList list_;
    std::string scratch_;
    std::string unescaped_;
};

bool BinaryParser::read_code(CodeForm form, std::int32_t& code) {
    if (form == CodeForm::OneByte) {
        std::uint8_t b;
        if (!read_le(b)) return false;
        if (b != 255) {
            code = b;
            return true;
        }
    }
    std::int16_t c;
    if (!read_le(c)) return false;
    code = c;
    return true;
}

std::expected<Value, DxfError> BinaryParser::read_text(std::int32_t code) {
    const std::size_t end = d_.find('\0', pos_);
    if (end == std::string_view::npos) return std::unexpected(DxfError::unexpected_eof());
    const std::string_view raw = d_.substr(pos_, end - pos_);
    pos_ = end + 1;
    std::string_view s = text_.string(code, raw, scratch_);
    bool copied = s.data() == scratch_.data() && !s.empty();
    if (has_escape(s)) {
        unescaped_.clear();
        unescape_found(s, unescaped_);
        s = unescaped_;
        copied = true;
    }
    if (s.size() > Value::kMaxText) return std::unexpected(DxfError::out_of_memory(list_.size() + 1));
    return Value::str(copied ? list_.store(s) : s);
}

std::expected<Value, DxfError> BinaryParser::read_chunk() {
    std::uint8_t n;
    if (!read_le(n)) return std::unexpected(DxfError::unexpected_eof());
    if (d_.size() - pos_ < n) return std::unexpected(DxfError::unexpected_eof());
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char hex[510];
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(d_[pos_ + i]);
        hex[2 * i] = kDigits[b >> 4];
        hex[2 * i + 1] = kDigits[b & 15];
    }
    pos_ += n;
    return Value::binary(list_.store(std::string_view(hex, 2 * std::size_t{n})));
}

std::expected<Value, DxfError> BinaryParser::read_value(std::int32_t code) {
    const auto eof = [] { return std::unexpected(DxfError::unexpected_eof()); };
    switch (group_class(code)) {
        case GroupClass::Real: {
            std::uint64_t bits;
            if (!read_le(bits)) return eof();
            const double x = std::bit_cast<double>(bits);
            return Value::real(std::isfinite(x) ? x : 0.0);
        }
        case GroupClass::Int16: {
            std::int16_t v;
            if (!read_le(v)) return eof();
            return Value::integer(v);
        }
        case GroupClass::Int32: {
            std::int32_t v;
            if (!read_le(v)) return eof();
            return Value::integer(v);
        }
        case GroupClass::Int64: {
            std::int64_t v;
            if (!read_le(v)) return eof();
            return Value::integer(v);
        }
        case GroupClass::Bool: {
            std::uint8_t v;
            if (!read_le(v)) return eof();
            return Value::boolean(v != 0);
        }
        case GroupClass::Binary: return read_chunk();
        case GroupClass::Text: break;
    }
    return read_text(code);
}

std::expected<void, DxfError> BinaryParser::append(Tag tag) {
    // Binary files carry no count up front: grow geometrically, and report a
    // failed growth instead of aborting.
    if (list_.size() == list_.capacity()) {
        try {
            list_.reserve(std::max<std::size_t>(4, list_.capacity() * 2));
        } catch (const std::bad_alloc&) {
            return std::unexpected(DxfError::out_of_memory(list_.size() + 1));
        } catch (const std::length_error&) {
            return std::unexpected(DxfError::out_of_memory(list_.size() + 1));
        }
    }
    list_.push(tag);
    if (list_.size() > limit_) return std::unexpected(DxfError::too_large(list_.size(), limit_));
    return {};
}

std::expected<TagList, DxfError> BinaryParser::parse() {
    if (d_.empty()) return std::unexpected(DxfError::not_dxf());
    const CodeForm form = choose_form(d_);
    while (true) {
        std::int32_t code = 0;
        if (!read_code(form, code)) return std::unexpected(DxfError::unexpected_eof());
        auto value = read_value(code);
        if (!value) return std::unexpected(value.error());
        const Tag tag{code, *value};
        if (auto r = append(tag); !r) return std::unexpected(r.error());
        if (tag.code == 0 && base::trim_end_unicode(tag.text()) == "EOF") break;
        if (pos_ == d_.size()) break;
    }
    return std::move(list_);
}

}  // namespace

std::expected<TagList, DxfError> parse_binary_pass(std::span<const std::byte> data, std::uint64_t limit,
                                                   codepage::BinaryText& decoder) {
    return BinaryParser(base::as_chars(data), limit, decoder).run();
}

std::expected<TagList, DxfError> parse_binary_with_limit(std::span<const std::byte> data, std::uint64_t limit) {
    codepage::BinaryText first;
    auto result = parse_binary_pass(data, limit, first);
    if (!result || !(first.saw_utf8 && first.saw_code_page)) return result;
    // The file mixes UTF-8 strings with code-page strings that merely look like
    // UTF-8: read it again, decoding every string in the code page.
    codepage::BinaryText forced;
    forced.force = true;
    return parse_binary_pass(data, limit, forced);
}

}  // namespace ostrel::dxf
