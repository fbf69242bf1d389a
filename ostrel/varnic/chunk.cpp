#include "ostrel/varnic/chunk.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "ostrel/base/check.hpp"
#include "ostrel/base/utf8.hpp"

namespace ostrel::varnic {
namespace {

bool is_delimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '/' ||
           c == '%' || c == '{' || c == '}';
}

bool is_regular_name_char(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '#' && !is_delimiter(static_cast<char>(c));
}

void append_utf16be(std::string& hex_out, char32_t c) {
    auto unit = [&](std::uint16_t u) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (int s = 12; s >= 0; s -= 4) hex_out += kHex[(u >> s) & 15];
    };
    if (c >= 0x10000) {
        c -= 0x10000;
        unit(static_cast<std::uint16_t>(0xD800 + (c >> 10)));
        unit(static_cast<std::uint16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        unit(static_cast<std::uint16_t>(c));
    }
}

}  // namespace

void Limits::merge(const Limits& o) {
    name = std::max(name, o.name);
    string = std::max(string, o.string);
    array = std::max(array, o.array);
    dict = std::max(dict, o.dict);
    integer = std::max(integer, o.integer);
    if (!std::isnan(o.real)) real = std::max(real, o.real);
}

void append_integer(std::string& out, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void append_real(std::string& out, float v) {
    if (!std::isfinite(v)) v = 0;  // never reached by checked callers
    if (v >= -2147483648.0f && v < 2147483648.0f && v == static_cast<float>(static_cast<std::int32_t>(v))) {
        append_integer(out, static_cast<std::int32_t>(v));
        return;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    out.append(buf, r.ptr);
}

void Chunk::unit_ranges(std::size_t n) {
    begin_array();
    for (std::size_t i = 0; i < n; ++i) {
        integer(0);
        integer(1);
    }
    end_array();
}

Chunk::Chunk(bool pretty) : pretty_(pretty) { bytes_.reserve(1204); }

void Chunk::sep() {
    if (bytes_.empty()) return;
    char last = bytes_.back();
    if (last == ' ' || last == '\n' || is_delimiter(last)) return;
    bytes_ += ' ';
}

void Chunk::value() {
    if (!open_.empty() && open_.back() >= 0) {
        ++open_.back();
        limits_.array = std::max<std::uint64_t>(limits_.array, open_.back());
    }
}

void Chunk::newline_indent() {
    bytes_ += '\n';
    bytes_.append(open_.size() * 2, ' ');
}

void Chunk::write_ref_number(Ref r) {
    std::size_t at = bytes_.size();
    append_integer(bytes_, r);
    refs_.push_back({at, static_cast<std::uint32_t>(bytes_.size() - at), r});
}

void Chunk::begin_obj(Ref r) {
    OSTREL_CHECK(r > 0, "indirect reference out of valid range");
    if (!bytes_.empty() && bytes_.back() != '\n') bytes_ += '\n';
    objects_.push_back({r, bytes_.size()});
    write_ref_number(r);
    bytes_ += " 0 obj\n";
}

void Chunk::end_obj() { bytes_ += "\nendobj\n"; }

void Chunk::begin_dict() {
    value();
    sep();
    bytes_ += "<<";
    open_.push_back(-1);
}

void Chunk::end_dict() {
    OSTREL_CHECK(!open_.empty() && open_.back() < 0, "unbalanced dictionary");
    open_.pop_back();
    if (pretty_) newline_indent();
    bytes_ += ">>";
}

void Chunk::begin_array() {
    value();
    sep();
    bytes_ += '[';
    open_.push_back(0);
}

void Chunk::end_array() {
    OSTREL_CHECK(!open_.empty() && open_.back() >= 0, "unbalanced array");
    open_.pop_back();
    bytes_ += ']';
}

void Chunk::key(std::string_view n) {
    OSTREL_CHECK(!open_.empty() && open_.back() < 0, "key outside a dictionary");
    --open_.back();
    limits_.dict = std::max<std::uint64_t>(limits_.dict, static_cast<std::uint64_t>(-open_.back() - 1));
    if (pretty_) newline_indent();
    name(n);
    // A key is not a value of an array; undo nothing since the top is a dictionary.
}

void Chunk::name(std::string_view n) {
    value();
    sep();
    bytes_ += '/';
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : n) {
        if (is_regular_name_char(c)) {
            bytes_ += static_cast<char>(c);
        } else {
            bytes_ += '#';
            bytes_ += kHex[c >> 4];
            bytes_ += kHex[c & 15];
        }
    }
    limits_.name = std::max<std::uint64_t>(limits_.name, n.size());
}

void Chunk::integer(std::int64_t v) {
    value();
    sep();
    append_integer(bytes_, v);
    limits_.integer = std::max(limits_.integer, v < 0 ? -v : v);
}

void Chunk::real(float v) {
    value();
    sep();
    append_real(bytes_, v);
    if (!std::isnan(v)) limits_.real = std::max(limits_.real, std::fabs(v));
}

void Chunk::boolean(bool v) {
    value();
    sep();
    bytes_ += v ? "true" : "false";
}

void Chunk::null() {
    value();
    sep();
    bytes_ += "null";
}

void Chunk::ref(Ref r) {
    OSTREL_CHECK(r > 0, "indirect reference out of valid range");
    value();
    sep();
    write_ref_number(r);
    bytes_ += " 0 R";
}

void Chunk::final_ref(Ref r) {
    value();
    sep();
    append_integer(bytes_, r);
    bytes_ += " 0 R";
}

void Chunk::literal(std::string_view s) {
    value();
    sep();
    bytes_ += '(';
    for (unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\') {
            bytes_ += '\\';
            bytes_ += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char buf[5] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                           static_cast<char>('0' + (c & 7)), 0};
            bytes_.append(buf, 4);
        } else {
            bytes_ += static_cast<char>(c);
        }
    }
    bytes_ += ')';
    limits_.string = std::max<std::uint64_t>(limits_.string, s.size());
}

void Chunk::hex(std::span<const std::uint8_t> data) {
    value();
    sep();
    static constexpr char kHex[] = "0123456789ABCDEF";
    bytes_ += '<';
    for (auto b : data) {
        bytes_ += kHex[b >> 4];
        bytes_ += kHex[b & 15];
    }
    bytes_ += '>';
    limits_.string = std::max<std::uint64_t>(limits_.string, data.size());
}

void Chunk::text(std::string_view utf8) {
    bool ascii = std::all_of(utf8.begin(), utf8.end(),
                             [](char c) { return c >= 0x20 && c < 0x7F; });
    if (ascii) {
        literal(utf8);
        return;
    }
    value();
    sep();
    std::string h = "<FEFF";
    for (char32_t c : ostrel::base::code_points(utf8)) append_utf16be(h, c);
    h += '>';
    limits_.string = std::max<std::uint64_t>(limits_.string, (h.size() - 2) / 2);
    bytes_ += h;
}

void Chunk::rect(float x0, float y0, float x1, float y1) {
    begin_array();
    real(x0);
    real(y0);
    real(x1);
    real(y1);
    end_array();
}

void Chunk::begin_stream(std::size_t length) {
    begin_dict();
    key("Length");
    integer(static_cast<std::int64_t>(length));
}

void Chunk::end_stream(std::span<const std::uint8_t> data) {
    end_dict();
    bytes_ += "\nstream\n";
    bytes_.append(reinterpret_cast<const char*>(data.data()), data.size());
    bytes_ += "\nendstream";
}

void Chunk::end_stream(std::string_view data) {
    end_stream(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

void Chunk::name_obj(Ref r, std::string_view k, std::string_view v) {
    begin_obj(r);
    begin_dict();
    key(k);
    name(v);
    end_dict();
    end_obj();
}

void Chunk::extend(const Chunk& other) {
    if (other.bytes_.empty()) return;
    if (!bytes_.empty() && bytes_.back() != '\n') bytes_ += '\n';
    std::size_t base = bytes_.size();
    bytes_ += other.bytes_;
    for (auto o : other.objects_) objects_.push_back({o.number, o.offset + base});
    for (auto r : other.refs_) refs_.push_back({r.offset + base, r.digits, r.number});
    limits_.merge(other.limits_);
}

void copy_renumbered(const Chunk& c, const std::vector<Ref>& map, std::string& out,
                     std::vector<std::size_t>& offsets) {
    const std::string& b = c.bytes();
    std::size_t base = out.size();
    std::size_t pos = 0;
    std::size_t next_obj = 0;
    std::size_t shift = 0;  // out position minus chunk position, after the last rewrite
    auto note_objects = [&](std::size_t upto) {
        while (next_obj < c.objects().size() && c.objects()[next_obj].offset <= upto) {
            const auto& o = c.objects()[next_obj++];
            Ref final_number = map[static_cast<std::size_t>(o.number)];
            offsets[static_cast<std::size_t>(final_number)] = o.offset + base + shift;
        }
    };
    std::ptrdiff_t delta = 0;
    for (const auto& r : c.refs()) {
        OSTREL_CHECK(static_cast<std::size_t>(r.number) < map.size() && map[r.number] != 0,
                     "no entry found for key");
        shift = static_cast<std::size_t>(delta);
        note_objects(r.offset);
        out.append(b, pos, r.offset - pos);
        std::size_t before = out.size();
        append_integer(out, map[r.number]);
        delta += static_cast<std::ptrdiff_t>(out.size() - before) - static_cast<std::ptrdiff_t>(r.digits);
        pos = r.offset + r.digits;
    }
    shift = static_cast<std::size_t>(delta);
    note_objects(b.size());
    out.append(b, pos, std::string::npos);
    if (!out.empty() && out.back() != '\n') out += '\n';
}

}  // namespace ostrel::varnic
