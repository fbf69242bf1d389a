// Writing the editor's model back as MText contents: one flat group per run of
// equally formatted characters, so that what the editor wrote reads back as the
// same model.
#include <fmt/format.h>

#include "ostrel/base/utf8.hpp"
#include "quorvane/engine/mtext_edit.hpp"

namespace quorvane::engine::mtext_edit {

namespace {

const CharFmt DEFAULT_FMT{};

std::string font_name(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c != '\\' && c != '{' && c != '|' && c != '}' && c != ';') out += c;
    }
    return out;
}

void write_format_codes(std::string& out, const CharFmt& f, std::string_view base_font) {
    if (f.underline) out += "\\L";
    if (f.overline) out += "\\O";
    if (f.font || f.bold || f.italic) {
        out += fmt::format("\\f{}|b{}|i{};", font_name(f.font ? *f.font : base_font), f.bold ? 1 : 0,
                           f.italic ? 1 : 0);
    }
    if (f.rel_height) {
        out += "\\H" + trim(*f.rel_height) + "x;";
    } else if (f.height) {
        out += "\\H" + trim(*f.height) + ";";
    }
    if (f.color.kind == CharColor::Kind::Index) out += fmt::format("\\C{};", f.color.value);
    if (f.color.kind == CharColor::Kind::Rgb) out += fmt::format("\\c{};", f.color.value);
}

class Writer {
public:
    explicit Writer(const Formatted& m) : m_(m) {}

    std::string run() {
        const std::u32string chars = ostrel::base::to_utf32(m_.text);
        const ParaProps* last = &fonts::mtext::para::DEFAULT_PROPS;
        std::size_t pos = 0;
        for (std::size_t i = 0; i < m_.paras.size(); ++i) {
            if (i > 0) out_ += "\\P";
            if (!(m_.paras[i] == *last)) {
                out_ += m_.paras[i].code();
                last = &m_.paras[i];
            }
            std::size_t end = pos;
            while (end < chars.size() && chars[end] != '\n') ++end;
            write_runs(chars, pos, end);
            pos = end + 1;
        }
        return std::move(out_);
    }

private:
    const CharFmt& fmt_at(std::size_t i) const { return i < m_.formats.size() ? m_.formats[i] : DEFAULT_FMT; }

    void write_runs(const std::u32string& chars, std::size_t begin, std::size_t end) {
        while (begin < end) {
            const CharFmt& f = fmt_at(begin);
            std::size_t stop = begin + 1;
            while (stop < end && fmt_at(stop) == f) ++stop;
            const bool plain = f == DEFAULT_FMT;
            if (!plain) {
                out_ += '{';
                write_format_codes(out_, f, m_.base_font);
            }
            for (std::size_t i = begin; i < stop; ++i) write_char(chars[i]);
            if (!plain) out_ += '}';
            begin = stop;
        }
    }

    void write_char(char32_t c) {
        if (c >= MARKER_BASE && c < MARKER_BASE + MAX_CODES) {
            const std::size_t k = c - MARKER_BASE;
            if (k < m_.codes.size()) out_ += m_.codes[k];
            return;
        }
        if (c == '\\' || c == '{' || c == '}') out_ += '\\';
        ostrel::base::append_utf8(out_, c);
    }

    const Formatted& m_;
    std::string out_;
};

}  // namespace

std::string Formatted::to_contents() const { return Writer(*this).run(); }

std::string trim(double v) {
    std::string s = fmt::format("{:.4f}", v);
    if (s.find('.') == std::string::npos) return s;
    while (s.ends_with('0')) s.pop_back();
    if (s.ends_with('.')) s.pop_back();
    return s;
}

}  // namespace quorvane::engine::mtext_edit
