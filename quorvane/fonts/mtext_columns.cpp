#include "quorvane/fonts/mtext_columns.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/fonts/mtext_emit.hpp"

namespace quorvane::fonts::mtext::para {

namespace {

constexpr double EPS = 1e-9;

double usable_or_zero(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

// Horizontal shift of a line and the extra room given to each of its space gaps.
struct Alignment {
    double shift = 0.0;
    double spread = 0.0;
};

Alignment align_line(const PLine& line, const ParaProps& props, int attach_col, double col_width, double r) {
    const int align = props.alignment != 0 ? props.alignment : attach_col + 1;
    const double free = col_width - props.right_indent - line.x;
    Alignment a;
    if (align == 2) a.shift = free / 2.0;
    if (align == 3) a.shift = free;
    if (!(r > 0.0) || !(free > 0.0) || line.gaps == 0) return a;
    // The last line of a justified paragraph keeps its natural spacing; distributed
    // text stretches every line.
    if ((align == 4 && !line.ends_para) || align == 5) a.spread = free / static_cast<double>(line.gaps);
    return a;
}

}  // namespace

double ColumnSetup::height_of(std::size_t k) const {
    if (heights.empty()) return usable_or_zero(height);
    return usable_or_zero(heights[std::min(k, heights.size() - 1)]);
}

ColumnSetup column_setup(const std::optional<MTextColumns>& columns, double ref_width) {
    ColumnSetup c;
    if (!columns || !(ref_width > 0.0)) return c;
    c.active = true;
    c.dynamic = columns->dynamic;
    c.reversed = columns->reversed;
    c.max_columns = columns->dynamic ? MAX_COLUMNS : std::clamp<std::size_t>(columns->count, 1, MAX_COLUMNS);
    c.gutter = usable_or_zero(columns->gutter);
    c.heights = columns->heights;
    c.height = columns->height;
    return c;
}

Stacked stack_lines(const std::vector<PLine>& lines, const Paragraphs& paras, const ColumnSetup& cols,
                    double base_height, double spacing, bool exact_spacing) {
    Stacked st;
    std::size_t col = 0;
    double depth = 0.0;
    bool break_pending = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const double h = line.height > 0.0 ? line.height : base_height;
        if (i == 0) {
            depth = h;
        } else {
            double step = spacing * detail::PITCH * (exact_spacing ? base_height : h);
            if (line.para != lines[i - 1].para) step += paras.of(line.para).space_before * base_height;
            const double limit = cols.height_of(col);
            const bool last_column = col + 1 >= cols.max_columns;
            if (last_column || (!break_pending && (limit == 0.0 || depth + step <= limit + EPS))) {
                depth += step;
            } else {
                ++col;
                depth = h;
            }
        }
        st.column.push_back(col);
        st.depth.push_back(depth);
        if (st.content.size() <= col) st.content.resize(col + 1, 0.0);
        st.content[col] = depth;
        if (line.ends_para) {
            depth += paras.of(line.para).space_after * base_height;
            break_pending = paras.column_break(line.para);
        } else {
            break_pending = false;
        }
    }
    return st;
}

MTextLayout layout(std::string_view contents, const MTextParams& params, const Fmt& base) {
    const auto s = detail::sanitize(params);
    const double r = s.ref_width;
    const double h0 = base.height;
    const Paragraphs paras = Paragraphs::scan(contents);
    const Parsed parsed = parse(contents, base);
    const std::vector<PLine> lines = LineBuilder(paras, parsed.formats, r, h0).build(parsed.items);
    const ColumnSetup cols = column_setup(params.columns, r);
    const Stacked st = stack_lines(lines, paras, cols, h0, s.spacing, params.exact_spacing);

    // Static columns take their room even when the text leaves some of them empty.
    const std::size_t n = cols.active && !cols.dynamic ? cols.max_columns : std::max<std::size_t>(st.content.size(), 1);
    double frame_height = 0.0;
    for (const double c : st.content) frame_height = std::max(frame_height, c);
    if (cols.active) {
        for (std::size_t k = 0; k < n; ++k) frame_height = std::max(frame_height, cols.height_of(k));
    }
    double col_width = r;
    if (!(r > 0.0)) {
        col_width = 0.0;
        for (const auto& line : lines) col_width = std::max(col_width, line.x + paras.of(line.para).right_indent);
    }
    const double nd = static_cast<double>(n);
    const double total = nd * col_width + (nd - 1.0) * cols.gutter;
    const int row = detail::attach_row(s.attachment);
    const int acol = detail::attach_col(s.attachment);
    const double dy = row == 0 ? 0.0 : row == 1 ? frame_height / 2.0 : frame_height;
    const double xa = acol == 0 ? 0.0 : acol == 1 ? -total / 2.0 : -total;

    detail::Emitter emit(parsed.formats, params.insertion, s.rotation);
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const auto a = align_line(line, paras.of(line.para), acol, col_width, r);
        std::size_t column = st.column[i];
        if (cols.active && cols.reversed) column = column < n ? n - 1 - column : 0;
        const double x0 = static_cast<double>(column) * (col_width + cols.gutter) + xa + a.shift;
        const double y0 = dy - st.depth[i];
        for (const auto& part : line.parts) {
            emit.add(part.x, part.seg, part.fmt, {x0 + a.spread * static_cast<double>(part.gaps), y0});
        }
        texts.push_back(line.text);
    }
    return std::move(emit).finish(std::move(texts), {xa, dy}, {xa + total, dy - frame_height});
}

}  // namespace quorvane::fonts::mtext::para
