#include "quorvane/io/dxf_cplx/table.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/io/dxf_cplx/tags.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_shared/lineweight.hpp"

namespace quorvane::io::dxf_table::form {

// The JSON documents of the two records.
struct CellStylesDoc {
    std::uint64_t v = 1;
    std::vector<doc::CellStyle> styles;

    static constexpr std::string_view record_name = "CellStylesDoc";
    static constexpr auto fields() {
        return record::fields(record::field("v", &CellStylesDoc::v), record::field("styles", &CellStylesDoc::styles));
    }
};

// One listed cell: [row, column, style, formula or null].
struct CellEntry {
    std::uint64_t row = 0;
    std::uint64_t col = 0;
    std::string style;
    std::optional<std::string> formula;
};

struct TableDoc {
    std::uint64_t v = 1;
    std::vector<std::string> rows;
    std::vector<CellEntry> cells;
    std::optional<doc::TableBreak> breaks;
    std::optional<doc::DataLink> link;

    static constexpr std::string_view record_name = "TableDoc";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("v", &TableDoc::v), record::field("rows", &TableDoc::rows, dflt | skip_none),
                              record::field("cells", &TableDoc::cells, dflt | skip_none),
                              record::field("breaks", &TableDoc::breaks, dflt | skip_none),
                              record::field("link", &TableDoc::link, dflt | skip_none));
    }
};

}  // namespace quorvane::io::dxf_table::form

template <>
struct quorvane::record::Codec<quorvane::io::dxf_table::form::CellEntry> {
    using Entry = quorvane::io::dxf_table::form::CellEntry;
    static void write(record::Writer& w, const Entry& e) {
        w.array_begin();
        w.uinteger(e.row);
        w.uinteger(e.col);
        w.string(e.style);
        w.value(e.formula);
        w.array_end();
    }
    static nlohmann::json to_value(const Entry& e) {
        return nlohmann::json::array({e.row, e.col, e.style, record::to_value(e.formula)});
    }
    static std::expected<Entry, record::Error> read(const nlohmann::json& v) {
        if (!v.is_array()) return std::unexpected(err::invalid_type(v, "an array of row, column, style and formula"));
        if (v.size() != 4) return std::unexpected(err::invalid_length(v.size(), "an array of 4 elements"));
        auto row = record::read<std::uint64_t>(v[0]);
        auto col = record::read<std::uint64_t>(v[1]);
        auto style = record::read<std::string>(v[2]);
        auto formula = record::read<std::optional<std::string>>(v[3]);
        if (!row) return std::unexpected(row.error());
        if (!col) return std::unexpected(col.error());
        if (!style) return std::unexpected(style.error());
        if (!formula) return std::unexpected(formula.error());
        return Entry{*row, *col, std::move(*style), std::move(*formula)};
    }
    static bool visit(finite::Check&, const Entry&) { return true; }
};

namespace quorvane::io::dxf_table {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;
using namespace cplx;
using Tags = std::span<const Tag>;

// ---- pieces ---------------------------------------------------------------------------

namespace {

// The most bytes one character can take as written. A backslash may be
// protected as a six-character escape plus itself (before "U+" or "M+"), and
// "%" is escaped in one DOS code page, so both count as escapes here.
std::size_t written_bytes(char32_t cp) {
    if (cp == U'\\' || cp == U'%') return 7;
    if (cp < 0x80) return 1;
    return cp > 0xFFFF ? 14 : 7;
}

}  // namespace

std::vector<std::string> chunks(std::string_view text) {
    std::vector<std::string> pieces;
    std::string cur;
    std::size_t cur_len = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const ostrel::base::Utf8Char c = ostrel::base::utf8_at(text, pos);
        const std::size_t w = written_bytes(c.cp);
        if (!cur.empty() && cur_len + w > PIECE_LIMIT) {
            pieces.push_back(std::move(cur));
            cur.clear();
            cur_len = 0;
        }
        cur.append(text.substr(pos, c.len));
        cur_len += w;
        pos += c.len;
    }
    if (!cur.empty()) pieces.push_back(std::move(cur));
    return pieces;
}

std::optional<std::string> payload(Tags tags, std::string_view record) {
    const Tags app = dxf_ext::xdata(tags, dxf_ext::APP);
    std::size_t i = 0;
    while (i < app.size() && !(app[i].code == 1000 && ostrel::base::trim_ascii(app[i].str()) == record)) ++i;
    if (i == app.size()) return std::nullopt;
    std::string joined;
    for (++i; i < app.size(); ++i) {
        if (app[i].code != 1000) continue;
        const std::string piece = app[i].str();
        if (piece.size() > MAX_PAYLOAD - joined.size()) return std::nullopt;
        joined += piece;
    }
    return joined;
}

// ---- writing --------------------------------------------------------------------------

TagList cell_type_tags(const doc::CellStyle& s, std::string_view text_style) {
    TagList out;
    put_str(out, 7, text_style);
    put_real(out, 140, s.text_height);
    put_int(out, 170, std::clamp<std::int64_t>(s.align, 1, 9));
    put_int(out, 62, color_number(s.text_color));
    put_int(out, 63, s.fill ? color_number(*s.fill) : 7);
    put_int(out, 283, s.fill ? 1 : 0);
    const doc::CellBorder* b[6] = {&s.borders.top,  &s.borders.inside_h, &s.borders.bottom,
                                   &s.borders.left, &s.borders.inside_v, &s.borders.right};
    for (int k = 0; k < 6; ++k) put_int(out, 274 + k, b[k]->lineweight.group_value());
    for (int k = 0; k < 6; ++k) put_int(out, 284 + k, b[k]->visible ? 1 : 0);
    for (int k = 0; k < 6; ++k) put_int(out, 64 + k, color_number(b[k]->color));
    return out;
}

namespace {

std::vector<std::string> record_texts(std::string_view name, const std::string& json_text) {
    std::vector<std::string> out{std::string(name)};
    for (auto& piece : chunks(json_text)) out.push_back(std::move(piece));
    return out;
}

}  // namespace

std::vector<std::string> cell_styles_xdata(const doc::TableStyle& style) {
    if (style.cell_styles.empty()) return {};
    return record_texts("CELLSTYLES", record::write_text(form::CellStylesDoc{1, style.cell_styles}));
}

std::vector<std::string> table_xdata(const doc::Table& table) {
    form::TableDoc d;
    d.rows = table.row_styles;
    for (std::size_t r = 0; r < table.cells.size(); ++r)
        for (std::size_t c = 0; c < table.cells[r].size(); ++c) {
            const doc::TableCell& cell = table.cells[r][c];
            if (!cell.style.empty() || cell.formula) d.cells.push_back({r, c, cell.style, cell.formula});
        }
    d.breaks = table.breaks;
    d.link = table.data_link;
    if (d.rows.empty() && d.cells.empty() && !d.breaks && !d.link) return {};
    return record_texts("TABLEX", record::write_text(d));
}

// ---- reading --------------------------------------------------------------------------

namespace {

// The subclass part: from 100 "AcDbTableStyle" up to the extended data.
Tags style_part(Tags tags) {
    Tags part = from_subclass(tags, "AcDbTableStyle");
    std::size_t end = 0;
    while (end < part.size() && part[end].code < 1000) ++end;
    return part.first(end);
}

std::vector<Tags> cell_groups(Tags part, Tags& head) {
    std::vector<Tags> groups;
    std::size_t start = part.size();
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i].code != 7) continue;
        if (start < i) groups.push_back(part.subspan(start, i - start));
        else head = part.first(i);
        start = i;
        if (groups.size() == 3) return groups;
    }
    if (start == part.size()) head = part;
    else groups.push_back(part.subspan(start));
    return groups;
}

std::optional<std::int64_t> int_of(Tags tags, std::int32_t code) {
    const Tag* t = ostrel::dxf::first_tag(tags, code);
    return t ? std::optional(t->value.as_i64()) : std::nullopt;
}

std::optional<double> real_of(Tags tags, std::int32_t code) {
    const Tag* t = ostrel::dxf::first_tag(tags, code);
    return t ? std::optional(t->f64()) : std::nullopt;
}

void read_group(Tags g, Tags head, std::string_view name, doc::TableStyle& style) {
    auto base = style.base_cell_style(name);
    if (!base) return;
    doc::CellStyle s = *base;
    if (const Tag* t = ostrel::dxf::first_tag(g, 7); t && !ostrel::base::trim_ascii(t->str()).empty()) s.text_style = std::string(ostrel::base::trim_ascii(t->str()));
    if (auto h = real_of(g, 140); h && *h > 0.0 && std::fabs(*h - base->text_height) > 1e-9 * std::max(base->text_height, 1.0))
        s.text_height = *h;
    if (auto a = int_of(g, 170); a && *a >= 1 && *a <= 9) s.align = static_cast<std::uint8_t>(*a);
    if (auto c = int_of(g, 62)) s.text_color = color_from_number(*c);
    if (auto f = int_of(g, 283); f && *f != 0) {
        auto c = int_of(g, 63);
        s.fill = c ? color_from_number(*c) : color::Color::index(7);
    } else {
        s.fill.reset();
    }
    doc::CellBorder* b[6] = {&s.borders.top,  &s.borders.inside_h, &s.borders.bottom,
                             &s.borders.left, &s.borders.inside_v, &s.borders.right};
    for (int k = 0; k < 6; ++k) {
        if (auto lw = int_of(g, 274 + k)) b[k]->lineweight = dxf_shared::lineweight_of_group(*lw);
        if (auto v = int_of(g, 284 + k)) b[k]->visible = *v != 0;
        if (auto c = int_of(g, 64 + k)) b[k]->color = color_from_number(*c);
    }
    if (auto m = real_of(head, 41); m && *m >= 0.0) s.margin_v = *m;
    (void)style.set_cell_style(s);
}

std::string cut_chars(std::string_view s, std::size_t n) { return std::string(ostrel::base::utf8_prefix(s, n)); }

void apply_cell_styles(Tags tags, doc::TableStyle& style) {
    auto text = payload(tags, "CELLSTYLES");
    if (!text) return;
    auto d = record::read_text<form::CellStylesDoc>(*text);
    if (!d || d->v != 1) return;
    style.cell_styles.clear();
    const std::size_t n = std::min(d->styles.size(), MAX_STYLES_READ);
    for (std::size_t i = 0; i < n; ++i) {
        doc::CellStyle s = std::move(d->styles[i]);
        if (ostrel::base::trim_ascii(s.name).empty()) continue;
        s.name = cut_chars(s.name, MAX_NAME_CHARS);
        s.text_style = cut_chars(s.text_style, MAX_NAME_CHARS);
        (void)style.set_cell_style(s);
    }
}

}  // namespace

doc::TableStyle read_table_style(std::string_view name, Tags tags) {
    const Tags part = style_part(tags);
    Tags head = part;
    const std::vector<Tags> groups = cell_groups(part, head);
    doc::TableStyle style;
    style.name = std::string(name);
    style.cell_styles.clear();
    const auto h = groups.empty() ? std::nullopt : real_of(groups.front(), 140);
    style.text_height = h && *h > 0.0 ? *h : 0.18;
    const auto m = real_of(head, 40);
    style.margin = m && *m >= 0.0 ? *m : 0.06;
    const auto t = int_of(head, 280);
    style.title = !(t && *t != 0);
    const auto hd = int_of(head, 281);
    style.header = !(hd && *hd != 0);
    static constexpr std::string_view names[3] = {"Data", "Header", "Title"};
    for (std::size_t i = 0; i < groups.size() && i < 3; ++i) read_group(groups[i], head, names[i], style);
    apply_cell_styles(tags, style);
    return style;
}

void read_table_xdata(Tags tags, doc::Table& table) {
    auto text = payload(tags, "TABLEX");
    if (!text) return;
    auto d = record::read_text<form::TableDoc>(*text);
    if (!d || d->v != 1) return;
    const std::size_t rows = table.cells.size();
    table.row_styles.clear();
    for (std::size_t r = 0; r < d->rows.size() && r < rows; ++r)
        table.row_styles.push_back(cut_chars(d->rows[r], MAX_NAME_CHARS));
    for (auto& e : d->cells) {
        if (e.row >= rows || e.col >= table.cells[e.row].size()) continue;
        doc::TableCell& cell = table.cells[e.row][e.col];
        cell.style = cut_chars(e.style, MAX_NAME_CHARS);
        if (e.formula && ostrel::base::utf8_length(*e.formula) <= MAX_FORMULA_CHARS) cell.formula = std::move(e.formula);
        else cell.formula.reset();
    }
    table.breaks = std::move(d->breaks);
    if (table.breaks) {
        if (table.breaks->heights.size() > MAX_BREAK_ITEMS) table.breaks->heights.resize(MAX_BREAK_ITEMS);
        if (table.breaks->offsets.size() > MAX_BREAK_ITEMS) table.breaks->offsets.resize(MAX_BREAK_ITEMS);
    }
    if (d->link && !ostrel::base::trim_ascii(d->link->path).empty() && d->link->path.size() <= MAX_LINK_PATH_BYTES)
        table.data_link = std::move(d->link);
    else
        table.data_link.reset();
}

}  // namespace quorvane::io::dxf_table
