#include "dravix/entities/mtext_format/parser.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/unescape.hpp"

namespace dravix::mtext_format {
namespace {

namespace base = ostrel::base;

std::string trimmed(const std::string& s) { return std::string(base::trim_unicode(s)); }

template <class Int>
std::optional<Int> unsigned_value(std::string_view s) {
    const auto v = base::parse_u64(s);
    if (!v || *v > std::numeric_limits<Int>::max()) return std::nullopt;
    return static_cast<Int>(*v);
}

std::optional<MTextColor> mapped_color(std::int32_t n) {
    if (n == 0) return MTextColor{MTextColor::ByBlock, 0};
    if (n == 256) return MTextColor{MTextColor::ByLayer, 0};
    if (n > 0 && n < 256) return MTextColor{MTextColor::Index, static_cast<std::uint32_t>(n)};
    return std::nullopt;
}

bool is_number_char(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'-' || c == U'.'; }
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// One tab-list piece: a stop, or none (with `takes_next` for a lone "D").
std::optional<TabStop> tab_stop(std::string_view piece, bool& takes_next) {
    takes_next = false;
    if (piece.empty()) return std::nullopt;
    const char first = piece.front();
    auto at = [&](TabStop::Kind k, std::string_view number, char32_t sep = 0) -> std::optional<TabStop> {
        const auto v = base::parse_real(number);
        if (!v) return std::nullopt;
        return TabStop{k, *v, sep};
    };
    if (first == 'C' || first == 'c') return at(TabStop::Center, piece.substr(1));
    if (first == 'R' || first == 'r') return at(TabStop::Right, piece.substr(1));
    if (first == 'D' || first == 'd') {
        if (piece.size() == 1) {
            takes_next = true;
            return std::nullopt;
        }
        if (piece[1] == '.') return at(TabStop::DecimalWithSeparator, piece.substr(2), U'.');
        return at(TabStop::Decimal, piece.substr(1));
    }
    return at(TabStop::Left, piece);
}

class MTextParser {
public:
    MTextParser(std::string_view contents, bool merge) : chars_(base::to_utf32(contents)), merge_(merge) {
        stack_.emplace_back();
    }

    MTextDocument run() {
        while (pos_ < chars_.size()) step();
        flush();
        if (!paragraph_.spans.empty()) doc_.push_paragraph(std::move(paragraph_));
        return std::move(doc_);
    }

private:
    std::u32string chars_;
    std::size_t pos_ = 0;
    bool merge_;
    std::vector<SpanProperties> stack_;
    std::string buffer_;
    MTextParagraph paragraph_;
    MTextDocument doc_;

    SpanProperties& props() { return stack_.back(); }
    char32_t at(std::size_t i) const { return i < chars_.size() ? chars_[i] : 0; }
    bool has(std::size_t i) const { return i < chars_.size(); }
    void add(char32_t c) { base::append_utf8(buffer_, c); }
    void add(std::string_view s) { buffer_ += s; }

    void flush() {
        if (buffer_.empty()) return;
        MTextSpan span{props(), std::move(buffer_), std::nullopt};
        buffer_.clear();
        if (merge_) paragraph_.push_span_merged(std::move(span));
        else paragraph_.spans.push_back(std::move(span));
    }

    void end_paragraph(bool column_break = false) {
        doc_.push_paragraph(std::move(paragraph_));
        paragraph_ = MTextParagraph{};
        paragraph_.column_break = column_break;
    }

    void step() {
        const char32_t c = chars_[pos_];
        if (c == U'\t') {
            add(c);
            ++pos_;
        } else if (c == U'\n') {
            flush();
            end_paragraph();
            ++pos_;
        } else if (c < 0x20) {
            add(U' ');
            ++pos_;
        } else if (c == U'%') {
            percent();
        } else if (c == U'^') {
            caret();
        } else if (c == U'{') {
            stack_.push_back(props());
            ++pos_;
        } else if (c == U'}') {
            flush();
            if (stack_.size() > 1) stack_.pop_back();
            ++pos_;
        } else if (c == U'\\') {
            flush();
            backslash();
        } else {
            add(c);
            ++pos_;
        }
    }

    void percent() {
        if (at(pos_ + 1) != U'%') {
            add(U'%');
            ++pos_;
            return;
        }
        if (!has(pos_ + 2)) {
            pos_ += 2;
            return;
        }
        const char32_t code = chars_[pos_ + 2];
        switch (code) {
            case U'c': case U'C': add(U'\u00D8'); break;
            case U'd': case U'D': add(U'\u00B0'); break;
            case U'p': case U'P': add(U'\u00B1'); break;
            case U'%':
                add(U'%');
                if (at(pos_ + 3) == U'%') ++pos_;
                break;
            default:
                add("%%");
                add(code);
        }
        pos_ += 3;
    }

    void caret() {
        const char32_t next = at(pos_ + 1);
        if (next == U'I') add(U'\t');
        else if (next == U'J') {
            flush();
            end_paragraph();
        } else if (next != U'M') {
            add(U'^');
            ++pos_;
            return;
        }
        pos_ += 2;
    }

    // ---- Value readers.
    std::string semicolon_value() {
        std::u32string v;
        while (pos_ < chars_.size() && chars_[pos_] != U';') v += chars_[pos_++];
        if (pos_ < chars_.size()) ++pos_;
        return base::to_utf8(v);
    }

    std::string semicolon_value_or_x() {
        std::u32string v;
        while (pos_ < chars_.size() && chars_[pos_] != U';') {
            const char32_t c = chars_[pos_++];
            v += c;
            if (c == U'x' || c == U'X') break;
        }
        if (pos_ < chars_.size() && chars_[pos_] == U';') ++pos_;
        return base::to_utf8(v);
    }

    std::optional<std::int32_t> numeric_semicolon_value() {
        if (at(pos_) == U';' && has(pos_)) {
            ++pos_;
            return std::nullopt;
        }
        const std::size_t start = pos_;
        const auto v = base::parse_i32(semicolon_value());
        if (!v) pos_ = start;
        return v;
    }

    // ---- Backslash codes.
    void backslash() {
        if (!has(pos_ + 1)) {
            add(U'\\');
            ++pos_;
            return;
        }
        const char32_t code = chars_[pos_ + 1];
        pos_ += 2;
        if (!code_known(code)) {
            add(U'\\');
            add(code);
        }
    }

    void set_decoration(std::uint8_t bit, bool on) {
        if (on) props().decorations |= bit;
        else props().decorations &= static_cast<std::uint8_t>(~bit);
    }

    bool code_known(char32_t code) {
        switch (code) {
            case U'P': end_paragraph(); return true;
            case U'N': end_paragraph(true); return true;
            case U'\\': case U'{': case U'}': case U';': add(code); return true;
            case U'~': add(U'\u00A0'); return true;
            case U'L': case U'l': set_decoration(SpanProperties::UNDERLINE, code == U'L'); return true;
            case U'O': case U'o': set_decoration(SpanProperties::OVERLINE, code == U'O'); return true;
            case U'K': case U'k': set_decoration(SpanProperties::STRIKETHROUGH, code == U'K'); return true;
            case U'b': strike_value(); return true;
            case U'H': case U'W': case U'w': case U'T': scale_value(code); return true;
            case U'Q':
                if (auto v = base::parse_real(trimmed(semicolon_value()))) props().oblique_angle = *v;
                return true;
            case U'A': character_alignment(); return true;
            case U'C': color(); return true;
            case U'c': true_color(); return true;
            case U'f': font_pipe(); return true;
            case U'F':
                if (at(pos_) == U'N' && has(pos_)) {
                    ++pos_;
                    font_shx();
                } else {
                    font_pipe();
                }
                return true;
            case U'S': case U's': stacking(); return true;
            case U'p': paragraph_properties(); return true;
            case U'M': return multibyte();
            case U'U': return unicode();
            case U'X': return true;
            case U'B': case U't': semicolon_value(); return true;
            default: return false;
        }
    }

    void strike_value() {
        if (auto v = unsigned_value<std::uint8_t>(trimmed(semicolon_value()))) set_decoration(SpanProperties::STRIKETHROUGH, *v == 1);
    }

    void character_alignment() {
        const auto v = unsigned_value<std::uint8_t>(semicolon_value());
        props().alignment = v == 1 ? CharacterAlignment::Center : v == 2 ? CharacterAlignment::Top : CharacterAlignment::Bottom;
    }

    void scale_value(char32_t code) {
        std::string value = semicolon_value_or_x();
        const bool relative = !value.empty() && (value.back() == 'x' || value.back() == 'X');
        if (relative) value.pop_back();
        const auto read = base::parse_real(trimmed(value));
        if (!read) return;
        const double v = *read, m = std::fabs(v);
        SpanProperties& p = props();
        if (code == U'H') {
            if (!relative) p.height = MTextHeight{MTextHeight::Absolute, m};
            else if (p.height) p.height->value *= m;
            else p.height = MTextHeight{MTextHeight::Relative, m};
        } else if (code == U'T') {
            p.tracking = relative ? m * p.tracking.value_or(1.0) : v;
        } else {
            p.width_factor = relative ? m * p.width_factor.value_or(1.0) : m;
        }
    }

    void color() {
        SpanProperties& p = props();
        p.color.reset();
        p.secondary_color.reset();
        p.true_color.reset();
        const auto first = numeric_semicolon_value();
        if (!first) return;
        props().color = mapped_color(*first);
        if (const auto second = numeric_semicolon_value())
            if (auto c = mapped_color(*second)) props().secondary_color = c;
    }

    void true_color() {
        const auto v = unsigned_value<std::uint32_t>(trimmed(semicolon_value()));
        if (!v) return;
        props().true_color = std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(*v), static_cast<std::uint8_t>(*v >> 8),
                                                         static_cast<std::uint8_t>(*v >> 16)};
        props().color.reset();
    }

    void font_shx() {
        std::string name = trimmed(semicolon_value());
        if (name.empty()) return;
        MTextFont f;
        f.name = std::move(name);
        props().font = std::move(f);
    }

    void font_pipe() {
        const std::string value = semicolon_value();
        std::vector<std::string> pieces(1);
        for (char c : value) {
            if (c == ',' || c == '|') pieces.emplace_back();
            else pieces.back() += c;
        }
        MTextFont f;
        f.name = trimmed(pieces[0]);
        if (f.name.empty()) return;
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            const std::string piece = trimmed(pieces[i]);
            if (piece.empty()) continue;
            if (piece == "b0" || piece == "b1") {
                f.bold = piece[1] == '1';
                f.bold_given = true;
            } else if (piece == "i0" || piece == "i1") {
                f.italic = piece[1] == '1';
                f.italic_given = true;
            } else if (auto pitch = piece[0] == 'p' ? unsigned_value<std::uint8_t>(trimmed(piece.substr(1))) : std::nullopt) {
                f.pitch = pitch;
            } else if (auto cs = piece[0] == 'c' ? unsigned_value<std::uint16_t>(trimmed(piece.substr(1))) : std::nullopt) {
                f.charset = cs;
            } else {
                f.extra_fields.push_back(piece);
            }
        }
        props().font = std::move(f);
    }

    void stacking() {
        const std::u32string value = base::to_utf32(semicolon_value());
        StackingData s;
        std::size_t i = 0;
        std::u32string numerator;
        for (; i < value.size(); ++i) {
            const char32_t c = value[i];
            if (c == U'/' || c == U'#' || c == U'^') break;
            numerator += c;
        }
        if (i < value.size()) {
            const char32_t sep = value[i++];
            s.stack_type = sep == U'/' ? StackType::Horizontal : sep == U'#' ? StackType::Diagonal : StackType::Tolerance;
            if (sep == U'^' && i < value.size() && value[i] == U' ') ++i;
            s.denominator = base::to_utf8(value.substr(i));
        }
        s.numerator = base::to_utf8(numerator);
        paragraph_.spans.push_back(MTextSpan{props(), {}, std::move(s)});
    }

    bool multibyte() {
        const std::size_t backslash = pos_ - 2;
        if (at(pos_) != U'+' || !has(pos_)) return false;
        if (chars_.size() - backslash < 8) return false;
        const std::string escape = base::to_utf8(chars_.substr(backslash, 8));
        const auto c = ostrel::dxf::mif_escape_at(escape, 0);
        if (!c) return false;
        add(*c);
        pos_ = backslash + 8;
        return true;
    }

    bool unicode() {
        if (at(pos_) != U'+' || !has(pos_)) return false;
        ++pos_;
        std::string digits;
        while (pos_ < chars_.size() && chars_[pos_] < 0x80 && base::is_hex_digit(static_cast<char>(chars_[pos_])))
            digits += static_cast<char>(chars_[pos_++]);
        std::uint64_t v = 0;
        for (char d : digits) {
            v = (v << 4) | static_cast<std::uint64_t>(base::hex_value(d));
            if (v > 0xFFFFFFFFu) return true;  // overflow: nothing appended
        }
        if (!digits.empty() && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) add(static_cast<char32_t>(v));
        return true;
    }

    // ---- Paragraph properties.
    void paragraph_properties() {
        const std::size_t after_code = pos_;
        const std::u32string value = base::to_utf32(semicolon_value());
        if (base::trim_unicode(base::to_utf8(value)).empty()) {
            pos_ = after_code;
            end_paragraph();
            props() = SpanProperties{};
            return;
        }
        ParagraphScan scan{value, paragraph_};
        scan.run();
    }

    struct ParagraphScan {
        const std::u32string& v;
        MTextParagraph& p;
        std::size_t i = 0;

        char32_t at(std::size_t k) const { return k < v.size() ? v[k] : 0; }
        bool has(std::size_t k) const { return k < v.size(); }
        void skip_comma() {
            if (at(i) == U',' && has(i)) ++i;
        }
        // The run of number characters at i, read as a double.
        std::optional<double> number() {
            std::string run;
            while (has(i) && is_number_char(v[i])) run += static_cast<char>(v[i++]);
            return base::parse_real(run);
        }
        void set(std::optional<double>& field) {
            if (auto n = number()) field = n;
            skip_comma();
        }

        void run() {
            while (has(i)) {
                const char32_t c = v[i++];
                if (c == U'i') set(p.indent);
                else if (c == U'b') set(p.space_before);
                else if (c == U'a') set(p.space_after);
                else if ((c == U'l' || c == U'r') && is_digit(at(i))) set(c == U'l' ? p.left_margin : p.right_margin);
                else if (c == U'q') alignment();
                else if (c == U's') spacing();
                else if (c == U't') tabs();
            }
        }

        void alignment() {
            if (!has(i)) {
                p.alignment = ParagraphAlignment::Unspecified;
                return;
            }
            const char32_t c = v[i++];
            const char lower = c < 0x80 ? base::ascii_lower(static_cast<char>(c)) : 0;
            p.alignment = lower == 'l' ? ParagraphAlignment::Left
                        : lower == 'r' ? ParagraphAlignment::Right
                        : lower == 'c' ? ParagraphAlignment::Center
                        : lower == 'j' || lower == '*' ? ParagraphAlignment::Justified
                        : lower == 'd' ? ParagraphAlignment::Distributed
                                       : ParagraphAlignment::Unspecified;
        }

        void spacing() {
            const char32_t c = at(i);
            if (c == U'*' && has(i)) {
                ++i;
                p.line_spacing = MTextLineSpacing{};
                skip_comma();
            } else if ((c == U'e' || c == U'm') && has(i)) {
                ++i;
                if (auto n = number())
                    p.line_spacing = MTextLineSpacing{c == U'e' ? MTextLineSpacing::Exactly : MTextLineSpacing::Multiple, *n};
                skip_comma();
            }
        }

        void tabs() {
            std::string run;
            auto in_list = [](char32_t c) {
                return is_number_char(c) || c == U',' || c == U'C' || c == U'D' || c == U'R' || c == U'c' || c == U'd' ||
                       c == U'r';
            };
            while (has(i) && in_list(v[i])) run += static_cast<char>(v[i++]);
            std::vector<std::string> pieces(1);
            for (char ch : run) {
                if (ch == ',') pieces.emplace_back();
                else pieces.back() += ch;
            }
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                bool takes_next = false;
                const std::string piece = trimmed(pieces[k]);
                if (auto stop = tab_stop(piece, takes_next)) {
                    p.tab_stops.push_back(*stop);
                } else if (takes_next && k + 1 < pieces.size()) {
                    if (auto n = base::parse_real(trimmed(pieces[++k])))
                        p.tab_stops.push_back({TabStop::DecimalWithSeparator, *n, U','});
                }
            }
            skip_comma();
        }
    };
};

}  // namespace

MTextDocument parse_mtext(std::string_view contents, bool merge_spans) {
    if (contents.empty()) return {};
    return MTextParser(contents, merge_spans).run();
}

}  // namespace dravix::mtext_format
