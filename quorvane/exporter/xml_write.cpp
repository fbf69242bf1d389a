#include "quorvane/exporter/xml_write.hpp"

#include "ostrel/base/utf8.hpp"

namespace quorvane::exporter::xml {

namespace {

bool is_xml_char(char32_t c) {
    return (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000 || c == 0x9 || c == 0xA ||
           c == 0xD;
}

}  // namespace

void push_esc_attr(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            ++i;
            switch (c) {
                case '\t': out += "&#9;"; break;
                case '\n': out += "&#10;"; break;
                case '\r': out += "&#13;"; break;
                case '"': out += "&quot;"; break;
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                default:
                    if (c >= 0x20) out += c;
            }
            continue;
        }
        const ostrel::base::Utf8Char ch = ostrel::base::utf8_at(text, i);
        i += ch.len;
        if (is_xml_char(ch.cp)) ostrel::base::append_utf8(out, ch.cp);
    }
}

Tag& Tag::attr(std::string_view name, std::string_view value) {
    raw_attr(name);
    push_esc_attr(w_.out_, value);
    return end_attr();
}

std::string& Tag::raw_attr(std::string_view name) {
    w_.out_ += ' ';
    w_.out_ += name;
    w_.out_ += "=\"";
    return w_.out_;
}

Tag& Tag::end_attr() {
    w_.out_ += '"';
    return *this;
}

void Tag::open() {
    w_.out_ += '>';
    w_.stack_.push_back(w_.names_.size());
    w_.names_ += name_;
    w_.line_break();
}

void Tag::empty() {
    w_.out_ += "/>";
    w_.line_break();
}

void Writer::indentation() {
    if (!indent_) return;
    for (std::size_t i = 0; i < stack_.size(); ++i) out_ += *indent_;
}

void Writer::line_break() {
    if (indent_) out_ += '\n';
}

Tag Writer::tag(std::string_view name) {
    indentation();
    out_ += '<';
    out_ += name;
    return Tag(*this, name);
}

void Writer::close() {
    if (stack_.empty()) return;
    const std::size_t start = stack_.back();
    stack_.pop_back();
    indentation();
    out_ += "</";
    out_.append(names_, start, std::string::npos);
    out_ += '>';
    names_.resize(start);
    line_break();
}

std::string Writer::finish() && {
    while (!stack_.empty()) close();
    return std::move(out_);
}

}  // namespace quorvane::exporter::xml
