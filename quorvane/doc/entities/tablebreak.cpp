#include "quorvane/doc/entities/tablebreak.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::doc {

namespace {

constexpr double FIT_SLACK = 1e-9;

// Zero, negative and non-finite sizes all count as 0, so a damaged table
// still has a shape.
double size_of(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

std::size_t row_count(const TableShape& t) { return std::min(t.row_heights.size(), MAX_TABLE_ROWS); }

double row_size(const TableShape& t, std::size_t row) { return size_of(t.row_heights[row]); }

double rows_height(const TableShape& t, const std::vector<std::size_t>& rows) {
    double h = 0.0;
    for (std::size_t r : rows) h += row_size(t, r);
    return h;
}

double table_width(const TableShape& t) {
    double w = 0.0;
    for (double c : t.col_widths) w += size_of(c);
    return w;
}

// Broken only when switched on and some part limit is usable.
bool is_broken(const TableShape& t) {
    if (t.breaks == nullptr || !t.breaks->enabled) return false;
    if (size_of(t.breaks->height) > 0.0) return true;
    return std::ranges::any_of(t.breaks->heights, [](double h) { return size_of(h) > 0.0; });
}

std::vector<TablePart> single_part(const TableShape& t) {
    TablePart part;
    part.origin = t.insert;
    for (std::size_t r = 0; r < row_count(t); ++r) part.rows.push_back(r);
    return {std::move(part)};
}

double part_limit(const TableBreak& b, std::size_t k) {
    if (k < b.heights.size() && size_of(b.heights[k]) > 0.0) return b.heights[k];
    return size_of(b.height);
}

struct RowPlan {
    std::size_t head = 0;                // rows [0, head) are title and header
    std::optional<std::size_t> bottom;  // the repeated last row
    std::size_t body_begin = 0, body_end = 0;
};

// Deals the body rows out to parts as tall as the limits allow. Every part
// takes at least one body row, so a row taller than its limit still gets a
// part, and the count of parts is bounded.
std::vector<TablePart> deal_rows(const TableShape& t, const RowPlan& plan) {
    const TableBreak& b = *t.breaks;
    std::vector<TablePart> parts;
    std::size_t next = plan.body_begin;
    for (std::size_t k = 0; next < plan.body_end; ++k) {
        if (parts.size() == MAX_TABLE_PARTS) {
            while (next < plan.body_end) parts.back().rows.push_back(next++);
            break;
        }
        TablePart part;
        if (k == 0 || b.repeat_top)
            for (std::size_t r = 0; r < plan.head; ++r) part.rows.push_back(r);
        double used = rows_height(t, part.rows);
        const double limit = part_limit(b, k);
        if (limit > 0.0) {
            if (plan.bottom) used += row_size(t, *plan.bottom);
            do {
                used += row_size(t, next);
                part.rows.push_back(next++);
            } while (next < plan.body_end && used + row_size(t, next) <= limit + FIT_SLACK);
        } else {
            while (next < plan.body_end) part.rows.push_back(next++);
        }
        parts.push_back(std::move(part));
    }
    if (plan.bottom)
        for (TablePart& p : parts) p.rows.push_back(*plan.bottom);
    return parts;
}

// Each part moves on from the one before; an offset shifts its own part only.
void place_parts(const TableShape& t, std::vector<TablePart>& parts) {
    const TableBreak& b = *t.breaks;
    const double step = table_width(t) + size_of(b.spacing);
    geom::Vec2 running = t.insert;
    parts[0].origin = running;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        switch (b.direction) {
            case BreakDirection::Right: running.x += step; break;
            case BreakDirection::Left: running.x -= step; break;
            case BreakDirection::Down: running.y -= rows_height(t, parts[k - 1].rows) + size_of(b.spacing); break;
        }
        geom::Vec2 origin = running;
        if (k - 1 < b.offsets.size()) {
            const geom::Vec2 off = b.offsets[k - 1];
            if (std::isfinite(off.x) && std::isfinite(off.y)) origin = origin + off;
        }
        parts[k].origin = origin;
    }
}

// The first index whose running sum of sizes reaches `d`, if any.
std::optional<std::size_t> index_at(double d, std::size_t count, auto size_at) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += size_at(i);
        if (d <= sum) return i;
    }
    return std::nullopt;
}

}  // namespace

std::vector<TablePart> table_parts(const TableShape& t) {
    if (!is_broken(t)) return single_part(t);
    const std::size_t n = row_count(t);
    RowPlan plan;
    plan.head = std::min<std::size_t>(std::size_t{t.title} + std::size_t{t.header}, n);
    if (t.breaks->repeat_bottom && plan.head + 1 < n) plan.bottom = n - 1;
    plan.body_begin = plan.head;
    plan.body_end = plan.bottom ? n - 1 : n;
    if (plan.body_begin >= plan.body_end) return single_part(t);
    std::vector<TablePart> parts = deal_rows(t, plan);
    place_parts(t, parts);
    return parts;
}

geom::Bounds2 table_bounds(const TableShape& t) {
    const double width = table_width(t);
    geom::Bounds2 box;
    for (const TablePart& p : table_parts(t)) {
        box.extend(p.origin);
        box.extend(geom::Vec2{p.origin.x + width, p.origin.y - rows_height(t, p.rows)});
    }
    return box;
}

std::vector<geom::Vec2> table_grip_points(const TableShape& t) {
    std::vector<geom::Vec2> grips{t.insert};
    if (!is_broken(t)) return grips;
    const std::vector<TablePart> parts = table_parts(t);
    for (std::size_t k = 1; k < parts.size(); ++k) grips.push_back(parts[k].origin);
    return grips;
}

std::optional<std::pair<std::size_t, std::size_t>> table_cell_at_point(const TableShape& t, geom::Vec2 point) {
    for (const TablePart& p : table_parts(t)) {
        const double dx = point.x - p.origin.x;
        const double dy = p.origin.y - point.y;
        if (!(std::isfinite(dx) && std::isfinite(dy) && dx >= 0.0 && dy >= 0.0)) continue;
        const auto row = index_at(dy, p.rows.size(), [&](std::size_t i) { return row_size(t, p.rows[i]); });
        if (!row) continue;
        const auto col = index_at(dx, t.col_widths.size(), [&](std::size_t i) { return size_of(t.col_widths[i]); });
        if (!col) continue;
        return std::pair{p.rows[*row], *col};
    }
    return std::nullopt;
}

}  // namespace quorvane::doc
