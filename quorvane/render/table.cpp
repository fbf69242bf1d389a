#include "quorvane/render/table.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/entities/table_parts.hpp"
#include "quorvane/render/props.hpp"

namespace quorvane::render::table {

namespace {

using geom::Vec2;
using Owner = std::optional<std::uint32_t>;

struct Record {
    std::size_t r, c, rows, cols, style;
};

std::size_t side(std::size_t n) { return std::min(n, MAX_SIDE); }

const doc::TableCell* cell_at(const doc::Table& t, std::size_t r, std::size_t c) {
    if (r >= t.cells.size() || c >= t.cells[r].size()) return nullptr;
    return &t.cells[r][c];
}

std::array<std::size_t, 2> spans(const doc::TableCell* cell) {
    if (cell == nullptr || !cell->merged) return {1, 1};
    return {std::max<std::size_t>((*cell->merged)[0], 1), std::max<std::size_t>((*cell->merged)[1], 1)};
}

// "Title", "Header" or "Data" by the row's place and the table's flags.
std::string default_row_style(const doc::Table& t, std::size_t r) {
    if (t.title && r == 0) return "Title";
    if (t.header && r == (t.title ? 1u : 0u)) return "Header";
    return "Data";
}

std::string row_style_name(const doc::Table& t, std::size_t r) {
    if (r < t.row_styles.size()) {
        const std::string_view s = ostrel::base::trim_unicode(t.row_styles[r]);
        if (!s.empty()) return std::string(s);
    }
    return default_row_style(t, r);
}

class Layout {
public:
    Layout(const doc::Table& t, const doc::TableStyle& style, std::size_t rows, std::size_t cols)
        : t_(t), style_(style), R_(rows), C_(cols), owner_(rows * cols) {
        const double k = t.text_height / style.text_height;
        k_ = std::isfinite(k) && k > 0.0 ? k : 1.0;
    }

    void cells(const Coverage& cov) {
        for (std::size_t r = 0; r < R_; ++r) {
            for (std::size_t c = 0; c < C_; ++c) {
                if (r < cov.covered.size() && c < cov.covered[r].size() && cov.covered[r][c]) continue;
                const auto [rs, cs] = spans(cell_at(t_, r, c));
                const Record rec{r, c, std::min(R_ - r, rs), std::min(C_ - c, cs), style_index(r, c)};
                for (std::size_t i = r; i < r + rec.rows; ++i) {
                    for (std::size_t j = c; j < c + rec.cols; ++j) {
                        if (!owner_[i * C_ + j]) owner_[i * C_ + j] = static_cast<std::uint32_t>(records_.size());
                    }
                }
                records_.push_back(rec);
            }
        }
    }

    void fills(TableGeom& g, const std::vector<double>& X, const std::vector<double>& Y, Vec2 at) const {
        for (const Record& rec : records_) {
            const auto& fill = styles_[rec.style].fill;
            if (!fill) continue;
            const double x0 = at.x + X[rec.c], x1 = at.x + X[rec.c + rec.cols];
            const double yt = at.y - Y[rec.r], yb = at.y - Y[rec.r + rec.rows];
            g.fills.push_back({{Vec2{x0, yb}, Vec2{x1, yb}, Vec2{x1, yt}, Vec2{x0, yt}}, *fill});
        }
    }

    void borders(TableGeom& g, const std::vector<double>& X, const std::vector<double>& Y, Vec2 at) const {
        for (std::size_t b = 0; b <= R_; ++b) {
            for (std::size_t j = 0; j < C_; ++j) {
                const Owner A = b > 0 ? owner(b - 1, j) : Owner{}, B = b < R_ ? owner(b, j) : Owner{};
                if (const auto e = border(A, B, &doc::CellBorders::inside_h, &doc::CellBorders::bottom, &doc::CellBorders::top))
                    add(g, {{at.x + X[j], at.y - Y[b]}, {at.x + X[j + 1], at.y - Y[b]}, e->color, e->lineweight});
            }
        }
        for (std::size_t b = 0; b <= C_; ++b) {
            for (std::size_t i = 0; i < R_; ++i) {
                const Owner L = b > 0 ? owner(i, b - 1) : Owner{}, Rt = b < C_ ? owner(i, b) : Owner{};
                if (const auto e = border(L, Rt, &doc::CellBorders::inside_v, &doc::CellBorders::right, &doc::CellBorders::left))
                    add(g, {{at.x + X[b], at.y - Y[i]}, {at.x + X[b], at.y - Y[i + 1]}, e->color, e->lineweight});
            }
        }
    }

    void texts(TableGeom& g, const std::vector<double>& X, const std::vector<double>& Y, Vec2 at) const {
        for (const Record& rec : records_) {
            const doc::TableCell* cell = cell_at(t_, rec.r, rec.c);
            if (cell == nullptr || cell->text.empty()) continue;
            const doc::CellStyle& s = styles_[rec.style];
            const std::uint8_t a = std::clamp<std::uint8_t>(s.align == 0 ? 1 : s.align, 1, 9);
            const double l = X[rec.c], r = X[rec.c + rec.cols], top = Y[rec.r], bot = Y[rec.r + rec.rows];
            const int h = (a - 1) % 3, v = (a - 1) / 3;
            const double x = h == 0 ? l + s.margin_h : h == 1 ? (l + r) / 2 : r - s.margin_h;
            const double y = v == 0 ? top + s.margin_v : v == 1 ? (top + bot) / 2 : bot - s.margin_v;
            const bool own = cell->text_height && std::isfinite(*cell->text_height) && *cell->text_height > 0.0;
            g.texts.push_back({s.text_style, cell->text, rec.r, rec.c, {at.x + x, at.y - y},
                               own ? *cell->text_height * k_ : s.text_height, s.text_color, a});
        }
    }

private:
    std::size_t style_index(std::size_t r, std::size_t c) {
        const doc::TableCell* cell = cell_at(t_, r, c);
        std::string name = cell != nullptr ? std::string(ostrel::base::trim_unicode(cell->style)) : std::string();
        if (name.empty()) name = row_style_name(t_, r);
        const std::string key = ostrel::base::to_ascii_lower(name);
        if (const auto it = index_.find(key); it != index_.end()) return it->second;
        doc::CellStyle s = style_.cell_style(name);
        s.text_height *= k_;
        s.margin_h *= k_;
        s.margin_v *= k_;
        styles_.push_back(std::move(s));
        index_.emplace(key, styles_.size() - 1);
        return styles_.size() - 1;
    }

    Owner owner(std::size_t r, std::size_t c) const { return owner_[r * C_ + c]; }

    std::optional<doc::CellBorder> border(Owner a, Owner b, doc::CellBorder doc::CellBorders::*inside,
                                          doc::CellBorder doc::CellBorders::*a_side,
                                          doc::CellBorder doc::CellBorders::*b_side) const {
        if (a && b && *a == *b) return std::nullopt;
        const auto borders = [&](Owner o) -> const doc::CellBorders& { return styles_[records_[*o].style].borders; };
        std::optional<doc::CellBorder> e;
        if (a && b) {
            if (records_[*a].style == records_[*b].style) e = borders(a).*inside;
            else if ((borders(a).*a_side).visible) e = borders(b).*b_side;
        } else if (a) {
            e = borders(a).*a_side;
        } else if (b) {
            e = borders(b).*b_side;
        }
        if (!e || !e->visible) return std::nullopt;
        return e;
    }

    static void add(TableGeom& g, TableEdge e) {
        if (!g.segments.empty()) {
            TableEdge& last = g.segments.back();
            const Vec2 d1 = last.to - last.from, d2 = e.to - e.from;
            const double cr = std::abs(d1.x * d2.y - d1.y * d2.x);
            if (last.to == e.from && last.color == e.color && last.lineweight == e.lineweight &&
                cr <= (std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y) + 1.0) * 1e-12) {
                last.to = e.to;
                return;
            }
        }
        g.segments.push_back(e);
    }

    const doc::Table& t_;
    const doc::TableStyle& style_;
    std::size_t R_, C_;
    double k_ = 1.0;
    std::vector<Owner> owner_;
    std::vector<Record> records_;
    std::vector<doc::CellStyle> styles_;
    std::map<std::string, std::size_t> index_;
};

double sum_heights(const doc::Table& t, const std::vector<std::size_t>& rows) {
    double h = 0.0;
    for (std::size_t r : rows) {
        if (r < t.row_heights.size() && std::isfinite(t.row_heights[r])) h += t.row_heights[r];
    }
    return h;
}

// The table of one part: its rows, merges cut to runs of consecutive rows,
// explicit row styles, placed at the part's corner, without title, header or breaks.
doc::Table part_table(const doc::Table& t, const doc::TablePart& part, std::size_t C) {
    doc::Table p;
    p.col_widths = t.col_widths;
    p.style = t.style;
    p.text_height = t.text_height;
    p.insert = {part.origin.x, part.origin.y, t.insert.z};
    const std::size_t n = side(part.rows.size());
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t r = part.rows[k];
        std::vector<doc::TableCell> row;
        if (r < t.cells.size()) row.assign(t.cells[r].begin(), t.cells[r].begin() + std::min(t.cells[r].size(), C));
        row.resize(C);
        std::size_t run = 1;
        while (k + run < n && part.rows[k + run] == part.rows[k + run - 1] + 1) ++run;
        for (doc::TableCell& cell : row) {
            if (!cell.merged) continue;
            const std::uint32_t rs = std::min<std::uint32_t>(std::max<std::uint32_t>((*cell.merged)[0], 1),
                                                             static_cast<std::uint32_t>(std::min<std::size_t>(run, UINT32_MAX)));
            (*cell.merged)[0] = rs;
            if (rs == 1 && std::max<std::uint32_t>((*cell.merged)[1], 1) == 1) cell.merged.reset();
        }
        p.cells.push_back(std::move(row));
        p.row_heights.push_back(r < t.row_heights.size() ? t.row_heights[r] : 0.0);
        p.row_styles.push_back(row_style_name(t, r));
    }
    return p;
}

}  // namespace

doc::TableStyle table_style_of(const doc::Drawing& drawing, const doc::Table& table) {
    for (const doc::TableStyle& s : drawing.table_styles) {
        if (ostrel::base::equals_ascii_nocase(s.name, table.style)) return s;
    }
    return doc::TableStyle{};
}

std::vector<double> edges(const std::vector<double>& sizes, std::size_t n) {
    std::vector<double> out{0.0};
    n = std::min(n, sizes.size());
    for (std::size_t i = 0; i < n; ++i) out.push_back(out.back() + (std::isfinite(sizes[i]) ? sizes[i] : 0.0));
    return out;
}

Coverage coverage(const doc::Table& t) {
    const std::size_t C = side(t.col_widths.size()), R = side(t.row_heights.size());
    Coverage cov;
    if (C * R > MAX_CELLS) {
        cov.covered.assign(R, {});
        cov.complete = false;
        return cov;
    }
    cov.covered.assign(R, std::vector<bool>(C, false));
    std::uint64_t budget = 4 * C * R + 1024;
    for (std::size_t r = 0; r < R && r < t.cells.size(); ++r) {
        for (std::size_t c = 0; c < C && c < t.cells[r].size(); ++c) {
            if (!t.cells[r][c].merged) continue;
            const auto [rs, cs] = spans(&t.cells[r][c]);
            const std::size_t r_end = std::min({t.row_heights.size(), r + rs, MAX_SIDE});
            const std::size_t c_end = std::min({t.col_widths.size(), c + cs, MAX_SIDE});
            for (std::size_t i = r; i < r_end; ++i) {
                for (std::size_t j = c; j < c_end; ++j) {
                    if (budget < 3) {
                        cov.complete = false;
                        return cov;
                    }
                    --budget;
                    if (i != r || j != c) cov.covered[i][j] = true;
                }
            }
        }
    }
    return cov;
}

void outline_box(TableGeom& g, double x, double y, double w, double h) {
    const color::Color bb = color::Color::by_block();
    const doc::Lineweight lw = doc::Lineweight::ByBlock;
    g.segments.push_back({{x, y}, {x + w, y}, bb, lw});
    g.segments.push_back({{x + w, y}, {x + w, y - h}, bb, lw});
    g.segments.push_back({{x + w, y - h}, {x, y - h}, bb, lw});
    g.segments.push_back({{x, y - h}, {x, y}, bb, lw});
    g.outline_only = true;
}

TableGeom layout(const doc::Drawing& drawing, const doc::Table& t) {
    TableGeom g;
    const std::size_t C = side(t.col_widths.size()), R = side(t.row_heights.size());
    if (R == 0 || C == 0) return g;
    const std::vector<double> X = edges(t.col_widths, C), Y = edges(t.row_heights, R);
    const Vec2 at{t.insert.x, t.insert.y};
    const Coverage cov = C * R > MAX_CELLS ? Coverage{{}, false} : coverage(t);
    if (!cov.complete) {
        outline_box(g, at.x, at.y, X[C], Y[R]);
        return g;
    }
    const doc::TableStyle style = table_style_of(drawing, t);
    Layout l(t, style, R, C);
    l.cells(cov);
    l.fills(g, X, Y, at);
    l.borders(g, X, Y, at);
    l.texts(g, X, Y, at);
    return g;
}

TableGeom table_geometry(const doc::Drawing& drawing, const doc::Table& t) {
    const std::vector<doc::TablePart> parts = doc::table_parts(t);
    if (parts.size() <= 1) return layout(drawing, t);
    const std::size_t C = side(t.col_widths.size());
    std::uint64_t cells = 0;
    for (const doc::TablePart& p : parts) {
        const std::uint64_t add = static_cast<std::uint64_t>(side(p.rows.size())) * C;
        cells = cells > UINT64_MAX - add ? UINT64_MAX : cells + add;
    }
    TableGeom g;
    const std::vector<double> X = edges(t.col_widths, C);
    if (cells > MAX_CELLS) {
        for (const doc::TablePart& p : parts) outline_box(g, p.origin.x, p.origin.y, X[C], sum_heights(t, p.rows));
        return g;
    }
    for (const doc::TablePart& p : parts) {
        TableGeom part = layout(drawing, part_table(t, p, C));
        for (TableText& text : part.texts) text.row = text.row < p.rows.size() ? p.rows[text.row] : text.row;
        g.fills.insert(g.fills.end(), part.fills.begin(), part.fills.end());
        g.segments.insert(g.segments.end(), part.segments.begin(), part.segments.end());
        g.texts.insert(g.texts.end(), part.texts.begin(), part.texts.end());
        g.outline_only = g.outline_only || part.outline_only;
    }
    return g;
}

void draw(const Ctx& ctx, Builder& builder, const doc::Table& table, const Ink& entity_ink, float width) {
    const TableGeom g = table_geometry(*ctx.drawing, table);
    const auto ink_of = [&](const color::Color& c) {
        if (c.is_by_layer() || c.is_by_block()) return entity_ink;
        return ink(c, color::Color::index(7), color::Color::index(7));
    };
    if (builder.options->fills) {
        for (const TableFill& f : g.fills) {
            const auto& p = f.corners;
            const std::array<Vec2, 6> tris{p[0], p[1], p[2], p[0], p[2], p[3]};
            builder.tris_at(ctx.handle, ink_of(f.color), tris, ctx.xform);
        }
    }
    for (const TableEdge& e : g.segments) {
        float w = width;
        if (e.lineweight.kind() == doc::Lineweight::Kind::Default) w = ctx.default_lineweight;
        else if (e.lineweight.kind() == doc::Lineweight::Kind::Mm100) w = static_cast<float>(e.lineweight.hundredths() / 100.0);
        const std::array<Vec2, 2> pts{e.from, e.to};
        builder.polyline(ctx, ink_of(e.color), pts, w);
    }
}

}  // namespace quorvane::render::table
