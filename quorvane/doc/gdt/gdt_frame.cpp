#include "quorvane/doc/gdt/gdt_frame.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::doc::gdt {

namespace {

constexpr std::size_t MAX_FONT_STACK = 64;

std::vector<char32_t> decode(std::string_view text, std::size_t max_chars) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size() && out.size() < max_chars;) {
        const ostrel::base::Utf8Char c = ostrel::base::utf8_at(text, pos);
        out.push_back(c.cp);
        pos += c.len;
    }
    return out;
}


std::string utf8(char32_t c) {
    std::string s;
    ostrel::base::append_utf8(s, c);
    return s;
}

class FrameReader {
public:
    explicit FrameReader(std::string_view text) : c_(decode(text, FRAME_MAX_CHARS)) {}

    std::vector<GdtRow> read() {
        while (i_ < c_.size() && step()) {
        }
        return std::move(rows_);
    }

private:
    std::optional<char32_t> at(std::size_t k) const {
        return k < c_.size() ? std::optional<char32_t>{c_[k]} : std::nullopt;
    }

    void append(GdtRun run) {
        GdtCell& cell = rows_.back().back();
        auto* t = std::get_if<GdtRun::Text>(&run.value);
        auto* last = cell.empty() ? nullptr : std::get_if<GdtRun::Text>(&cell.back().value);
        if (t != nullptr && last != nullptr) {
            last->text += t->text;
        } else {
            cell.push_back(std::move(run));
        }
    }
    void append_text(std::string s) { append(GdtRun::text(std::move(s))); }

    std::optional<std::size_t> find(char32_t wanted, std::size_t from) const {
        for (std::size_t k = from; k < c_.size(); ++k)
            if (c_[k] == wanted) return k;
        return std::nullopt;
    }

    bool row_break(std::size_t length) {
        if (rows_.size() >= FRAME_MAX_ROWS) return false;
        rows_.push_back(GdtRow{GdtCell{}});
        i_ += length;
        return true;
    }

    // Returns false when the reading stops.
    bool step() {
        const char32_t c = c_[i_];
        const std::optional<char32_t> d = at(i_ + 1);
        if (c == U'%' && d == U'%') return percent_code();
        if (c == U'\r') {
            ++i_;
            return true;
        }
        if (c == U'\\') return backslash_code();
        if (c == U'^' && (d == U'J' || d == U'j')) return row_break(2);
        if (c == U'\n') return row_break(1);
        if (c == U'{') {
            if (stack_.size() < MAX_FONT_STACK) stack_.push_back(frame_font_);
        } else if (c == U'}') {
            frame_font_ = !stack_.empty() && stack_.back();
            if (!stack_.empty()) stack_.pop_back();
        } else {
            const std::optional<GdtSymbol> s = frame_font_ ? symbol_of_letter(c) : std::nullopt;
            if (s) {
                append(GdtRun::symbol(*s));
            } else {
                append_text(utf8(c));
            }
        }
        ++i_;
        return true;
    }

    bool percent_code() {
        const std::optional<char32_t> third = at(i_ + 2);
        if (!third) return false;
        const char32_t x = ostrel::base::ascii_lower(*third);
        i_ += 3;
        switch (x) {
            case U'%': append_text("%"); break;
            case U'c': append(GdtRun::symbol(GdtSymbol::Diameter)); break;
            case U'd': append_text("\u00B0"); break;
            case U'p': append_text("\u00B1"); break;
            case U'v':
                if (rows_.back().size() < FRAME_MAX_CELLS) rows_.back().emplace_back();
                break;
            default: append_text("%%" + utf8(x)); break;
        }
        return true;
    }

    bool backslash_code() {
        const std::optional<char32_t> d = at(i_ + 1);
        if (!d) return false;
        switch (*d) {
            case U'A': case U'C': case U'H': case U'Q': case U'S': case U'T': case U'W': case U'c': {
                const std::optional<std::size_t> end = find(U';', i_ + 2);
                if (!end) return false;
                i_ = *end + 1;
                return true;
            }
            case U'F': case U'f': return font_code();
            case U'K': case U'L': case U'O': case U'k': case U'l': case U'o':
                i_ += 2;
                return true;
            case U'P': return row_break(2);
            case U'\\': case U'{': case U'}':
                append_text(utf8(*d));
                i_ += 2;
                return true;
            case U'~':
                append_text(" ");
                i_ += 2;
                return true;
            default:
                // Not a code: the backslash stays and the next character is read as usual.
                append_text("\\");
                ++i_;
                return true;
        }
    }

    bool font_code() {
        const std::optional<std::size_t> end = find(U';', i_ + 2);
        if (!end) return false;
        std::size_t name_end = i_ + 2;
        while (name_end < *end && c_[name_end] != U'|') ++name_end;
        std::size_t b = i_ + 2;
        std::size_t e = name_end;
        while (b < e && ostrel::base::is_unicode_space(c_[b])) ++b;
        while (e > b && ostrel::base::is_unicode_space(c_[e - 1])) --e;
        std::u32string name;
        for (std::size_t k = b; k < e; ++k) name.push_back(ostrel::base::ascii_lower(c_[k]));
        frame_font_ = name.size() >= 3 && name.starts_with(U"gdt");
        i_ = *end + 1;
        return true;
    }

    std::vector<char32_t> c_;
    std::size_t i_ = 0;
    std::vector<GdtRow> rows_{GdtRow{GdtCell{}}};
    bool frame_font_ = false;
    std::vector<bool> stack_;
};

std::string mark(GdtSymbol s) { return std::string("{\\Fgdt;") + symbol_letter(s) + "}"; }

// The mark of a material condition named by `material`; empty for anything else.
std::string material_mark(const std::optional<std::string>& material) {
    if (!material) return {};
    const std::optional<GdtSymbol> s = parse_symbol(*material);
    return s && is_material_condition(*s) ? mark(*s) : std::string{};
}

std::string tol_cell(const std::optional<GdtTol>& tol) {
    if (!tol) return {};
    const std::string_view value = ostrel::base::trim_unicode(tol->value);
    const std::string material = material_mark(tol->material);
    if (value.empty() && !tol->diameter && material.empty()) return {};
    return (tol->diameter ? mark(GdtSymbol::Diameter) : std::string{}) + escape(value) + material;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) out += sep;
        out += parts[k];
    }
    return out;
}

std::optional<std::string> line_row(const GdtLine& line) {
    std::vector<std::string> cells;
    cells.push_back(line.symbol ? mark(*line.symbol) : std::string{});
    cells.push_back(tol_cell(line.tol1));
    cells.push_back(tol_cell(line.tol2));
    for (std::size_t k = 0; k < line.datums.size() && k < COMPOSE_MAX_DATUMS; ++k)
        cells.push_back(escape(ostrel::base::trim_unicode(line.datums[k].letter)) + material_mark(line.datums[k].material));
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    if (cells.empty()) return std::nullopt;
    return join(cells, "%%v");
}

}  // namespace

std::vector<GdtRow> parse_frame(std::string_view text) { return FrameReader(text).read(); }

std::string escape(std::string_view text) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size() && count < ESCAPE_MAX_CHARS; ++count) {
        const ostrel::base::Utf8Char c = ostrel::base::utf8_at(text, pos);
        switch (c.cp) {
            case U'\n': case U'\r': case U'^': out += ' '; break;
            case U'%': out += "%%%"; break;
            case U'\\': out += "\\\\"; break;
            case U'{': out += "\\{"; break;
            case U'}': out += "\\}"; break;
            default: out.append(text.substr(pos, c.len)); break;
        }
        pos += c.len;
    }
    return out;
}

std::string compose_frame(const GdtFrame& frame) {
    std::vector<std::string> rows;
    for (std::size_t k = 0; k < frame.lines.size() && k < COMPOSE_MAX_LINES; ++k)
        if (std::optional<std::string> row = line_row(frame.lines[k])) rows.push_back(std::move(*row));
    const std::string_view height = ostrel::base::trim_unicode(frame.height);
    if (!height.empty() || frame.projected)
        rows.push_back(escape(height) + (frame.projected ? mark(GdtSymbol::Projected) : std::string{}));
    if (const std::string_view id = ostrel::base::trim_unicode(frame.datum_id); !id.empty()) rows.push_back(escape(id));
    return join(rows, "^J");
}

}  // namespace quorvane::doc::gdt
