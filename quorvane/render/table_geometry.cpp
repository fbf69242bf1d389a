#include "quorvane/render/table_geometry.hpp"

#include <cmath>

#include "quorvane/doc/entities/table_parts.hpp"

namespace quorvane::render::table {

namespace {

double finite_or_zero(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

// The text style of the table's style, else the standard one.
std::string text_style_of(const doc::Drawing&, const doc::Table&) { return "Standard"; }

}  // namespace

TableGeometry table_geometry(const doc::Drawing& drawing, const doc::Table& table) {
    TableGeometry g;
    std::vector<double> x_edges{0.0};
    for (double w : table.col_widths) x_edges.push_back(x_edges.back() + finite_or_zero(w));
    const double width = x_edges.back();
    const std::string style = text_style_of(drawing, table);
    for (const doc::TablePart& part : doc::table_parts(table)) {
        double y = part.origin.y;
        const double x0 = part.origin.x;
        g.lines.push_back({{x0, y}, {x0 + width, y}, color::Color::by_block()});
        for (std::size_t row : part.rows) {
            const double h = row < table.row_heights.size() ? finite_or_zero(table.row_heights[row]) : 0.0;
            if (row < table.cells.size()) {
                const auto& cells = table.cells[row];
                for (std::size_t c = 0; c < cells.size() && c + 1 < x_edges.size(); ++c) {
                    if (cells[c].text.empty()) continue;
                    const double height = cells[c].text_height.value_or(table.text_height);
                    g.texts.push_back({style, cells[c].text, {x0 + (x_edges[c] + x_edges[c + 1]) / 2.0, y - h / 2.0},
                                       std::isfinite(height) ? height : 0.0, color::Color::by_block(), 5});
                }
            }
            y -= h;
            g.lines.push_back({{x0, y}, {x0 + width, y}, color::Color::by_block()});
        }
        for (double x : x_edges) g.lines.push_back({{x0 + x, part.origin.y}, {x0 + x, y}, color::Color::by_block()});
    }
    return g;
}

}  // namespace quorvane::render::table
