#include "quorvane/io/dxf_read/table_entity.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_cplx/table.hpp"

namespace quorvane::io::dxf_read::entities {

namespace {

constexpr std::int64_t kMaxSide = 10'000;
constexpr std::uint64_t kMaxCells = 1'000'000;
constexpr std::uint64_t kUnbackedCells = 10'000;
constexpr double kRowHeight = 0.27;
constexpr double kColWidth = 2.5;

bool usable_size(double v) { return std::isfinite(v) && v > 0.0; }

std::vector<double> sizes(const RecordView& head, std::int32_t code, std::size_t n, double pad) {
    std::vector<double> out = head.all_f(code);
    if (out.size() > n) out.resize(n);
    for (double& v : out)
        if (!usable_size(v)) v = kRowHeight;
    out.resize(n, pad);
    return out;
}

std::optional<std::uint32_t> u32(const RecordView& t, std::int32_t code) {
    const auto v = t.i(code);
    if (!v || *v < 0 || *v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

doc::TableCell cell(Tags tags) {
    doc::TableCell c;
    const RecordView t(tags);
    for (const Tag& g : tags)
        if (g.code == 2) c.text += g.str();
    if (auto one = t.s(1)) c.text += *one;
    const auto rows = u32(t, 176), cols = u32(t, 175);
    if (rows && cols && *rows != 0 && *cols != 0 && !(*rows == 1 && *cols == 1)) c.merged = std::array{*rows, *cols};
    std::optional<double> height;
    bool in_override = false;
    for (const Tag& g : tags) {
        if (g.code == 301) in_override = true;
        else if (g.code == 304) in_override = false;
        else if (g.code == 140 && !in_override) height = g.f64();
    }
    if (height && usable_size(*height) && *height < 1e9) c.text_height = height;
    return c;
}

std::vector<doc::TableCell> read_cells(Tags groups, std::uint64_t n) {
    std::vector<doc::TableCell> out;
    std::size_t k = ostrel::dxf::first_index(groups, 171);
    std::size_t end = k;
    while (end < groups.size() && (end == k || groups[end].code < 1000)) ++end;
    while (k < end && out.size() < n) {
        std::size_t next = k + 1;
        while (next < end && groups[next].code != 171) ++next;
        out.push_back(cell(groups.subspan(k, next - k)));
        k = next;
    }
    out.resize(n);
    return out;
}

void own_data(Tags tags, doc::Table& table, std::size_t cols) {
    const Tags xd = dxf_ext::xdata(tags, dxf_ext::APP);
    std::size_t at = 0;
    while (at < xd.size() && !(xd[at].code == 1000 && xd[at].text() == "TABLE")) ++at;
    if (at == xd.size()) {
        const auto& first = table.cells.empty() || table.cells[0].empty() ? std::nullopt : table.cells[0][0].merged;
        table.title = cols >= 2 && first && (*first)[0] == 1 && (*first)[1] == cols;
        table.header = false;
        table.style = std::string(doc::standard());
        table.text_height = 0.0;
        return;
    }
    const RecordView rest(xd.subspan(at + 1));
    std::vector<std::int64_t> flags;
    for (const Tag& g : xd.subspan(at + 1))
        if (g.code == 1070) flags.push_back(g.value.as_i64());
    table.title = flags.size() > 0 && flags[0] != 0;
    table.header = flags.size() > 1 && flags[1] != 0;
    const double h = rest.fd(1040, 0.0);
    table.text_height = (rest.has(1040) && usable_size(h)) ? h : 0.18;
    table.style = rest.s(1000).value_or(std::string(doc::standard()));
}

}  // namespace

doc::Table table_entity(Tags tags, std::uint64_t& cell_budget) {
    const RecordView all(tags);
    std::size_t start = 0;
    while (start < tags.size() && !(tags[start].code == 100 && tags[start].text() == "AcDbTable")) ++start;
    const Tags groups = start < tags.size() ? tags.subspan(start) : tags;
    const RecordView head(groups.first(ostrel::dxf::first_index(groups, 171)));
    std::uint64_t rows = static_cast<std::uint64_t>(std::clamp<std::int64_t>(head.id(91, 0), 0, kMaxSide));
    std::uint64_t cols = static_cast<std::uint64_t>(std::clamp<std::int64_t>(head.id(92, 0), 0, kMaxSide));
    std::uint64_t n = rows * cols;
    const auto cell_tags =
        static_cast<std::uint64_t>(std::count_if(groups.begin(), groups.end(), [](const Tag& g) { return g.code == 171; }));
    // A large grid must be backed by as many cell groups, so a short record
    // cannot make the reader allocate one.
    if (n == 0 || n > kMaxCells || (n > kUnbackedCells && cell_tags < n)) rows = cols = 0;
    n = rows * cols;

    doc::Table table;
    table.insert = all.p(10);
    if (cell_budget < n) return table;
    cell_budget -= n;
    table.row_heights = sizes(head, 141, rows, kRowHeight);
    table.col_widths = sizes(head, 142, cols, kColWidth);
    if (n > 0) {
        std::vector<doc::TableCell> cells = read_cells(groups, n);
        table.cells.reserve(rows);
        for (std::uint64_t r = 0; r < rows; ++r)
            table.cells.emplace_back(std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>(r * cols)),
                                     std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>((r + 1) * cols)));
    }
    own_data(tags, table, cols);
    dxf_table::read_table_xdata(tags, table);
    return table;
}

}  // namespace quorvane::io::dxf_read::entities
