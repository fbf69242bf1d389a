#include "quorvane/io/dxf_ext/ext.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"

namespace quorvane::io::dxf_ext {

namespace detail {

std::string_view text_of(const ostrel::dxf::Tag& t, std::string& buf) {
    if (t.value.is_text()) return t.text();
    buf = t.str();
    return buf;
}

bool tag_is(const ostrel::dxf::Tag& t, std::int32_t code, std::string_view want) {
    if (t.code != code) return false;
    std::string buf;
    return ostrel::base::trim_ascii(text_of(t, buf)) == want;
}

}  // namespace detail

using detail::text_of;

Tags xdata(Tags tags, std::string_view app) {
    std::string buf;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code != 1001 || !ostrel::base::equals_ascii_nocase(ostrel::base::trim_ascii(text_of(tags[i], buf)), app)) continue;
        std::size_t end = i + 1;
        while (end < tags.size() && tags[end].code != 1001) ++end;
        return tags.subspan(i + 1, end - i - 1);
    }
    return {};
}

Tags xdata_list(Tags tags, std::string_view name) {
    std::string buf;
    std::size_t at = 0;
    while (at < tags.size() && !(tags[at].code == 1000 && ostrel::base::equals_ascii_nocase(ostrel::base::trim_ascii(text_of(tags[at], buf)), name))) ++at;
    // Only the first tag of the name counts, even when a later one opens a list.
    if (at + 1 >= tags.size() || !detail::tag_is(tags[at + 1], 1002, "{")) return {};
    const std::size_t start = at + 2;
    std::size_t depth = 0;
    for (std::size_t i = start; i < tags.size(); ++i) {
        if (tags[i].code != 1002) continue;
        const std::string_view t = ostrel::base::trim_ascii(text_of(tags[i], buf));
        if (t == "{") {
            ++depth;
        } else if (t == "}") {
            if (depth == 0) return tags.subspan(start, i - start);
            --depth;
        }
    }
    return tags.subspan(start);
}

std::size_t written_length(char32_t cp) {
    // A backslash before "U+" is written as an escape of its own, and "%" is in
    // one DOS code page; counting both as escapes keeps the measure a bound.
    if (cp == U'\\' || cp == U'%') return 7;
    if (cp < 0x80) return 1;
    return cp < 0x10000 ? 7 : 14;
}

std::size_t written_length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const ostrel::base::Utf8Char c = ostrel::base::utf8_at(text, pos);
        n += written_length(c.cp);
        pos += c.len;
    }
    return n;
}

std::vector<std::string> written_pieces(std::string_view text, std::size_t limit) {
    std::vector<std::string> out;
    std::size_t begin = 0, measure = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const ostrel::base::Utf8Char c = ostrel::base::utf8_at(text, pos);
        const std::size_t w = written_length(c.cp);
        // A piece always takes its first character, so no piece is ever empty.
        if (measure > 0 && measure + w > limit) {
            out.emplace_back(text.substr(begin, pos - begin));
            begin = pos;
            measure = 0;
        }
        measure += w;
        pos += c.len;
    }
    if (begin < text.size()) out.emplace_back(text.substr(begin));
    return out;
}

std::string_view fit_written(std::string_view text, std::size_t limit) {
    std::size_t measure = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const ostrel::base::Utf8Char c = ostrel::base::utf8_at(text, pos);
        measure += written_length(c.cp);
        if (measure > limit) return text.substr(0, pos);
        pos += c.len;
    }
    return text;
}

std::string escape_backslash_pairs(std::string_view json_text) {
    std::string out;
    out.reserve(json_text.size());
    for (std::size_t i = 0; i < json_text.size(); ++i) {
        if (json_text[i] == '\\' && i + 1 < json_text.size() && json_text[i + 1] == '\\') {
            out += "\\u005c";
            ++i;
        } else {
            out += json_text[i];
        }
    }
    return out;
}

TagList array_xdata_text(std::string_view json_text) {
    TagList out;
    if (json_text.empty()) return out;
    detail::open_list(out, "ARRAY");
    // Measured as written, escapes included: a reader that cuts group 1000 at
    // 255 bytes would otherwise break the JSON and lose the whole array.
    for (const std::string& piece : written_pieces(escape_backslash_pairs(json_text), 240)) out.push_str(1000, piece);
    detail::close_list(out);
    return out;
}

std::optional<std::string> read_array_text(Tags record) {
    const Tags list = xdata_list(xdata(record, APP), "ARRAY");
    if (list.empty()) return std::nullopt;
    std::string joined, buf;
    for (const Tag& t : list.first(std::min<std::size_t>(list.size(), 4096))) {
        if (t.code != 1000) continue;
        const std::string_view piece = text_of(t, buf);
        if (joined.size() + piece.size() > MAX_JOINED_BYTES) return std::nullopt;
        joined += piece;
    }
    return joined;
}

}  // namespace quorvane::io::dxf_ext
