#include "quorvane/io/dxf_read/linked_columns.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/io/dxf_read/common.hpp"

namespace quorvane::io::dxf_read::linked_columns {

namespace {

using Raw = std::vector<doc::RawTag>;

constexpr std::size_t kMaxHeights = 1000;
constexpr std::int64_t kMaxColumns = 1000;

constexpr std::string_view kInfo = "ACAD_MTEXT_COLUMN_INFO";
constexpr std::string_view kLinks = "ACAD_MTEXT_COLUMNS";
constexpr std::string_view kDefined = "ACAD_MTEXT_DEFINED_HEIGHT";

std::int64_t integer(const doc::RawTag& t) { return ostrel::base::parse_i64_trimmed(t.value).value_or(0); }

double real(const doc::RawTag& t) {
    const auto v = ostrel::base::parse_real_trimmed(t.value);
    return v && std::isfinite(*v) ? *v : 0.0;
}

double positive(double v) { return v > 0.0 ? v : 0.0; }

// The "ACAD" application group of kept extended data: [first, last).
struct Span {
    std::size_t first = 0, last = 0;
    bool empty() const { return first == last; }
};

Span acad_group(const Raw& x) {
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (x[k].code != 1001 || ostrel::base::to_ascii_upper(ostrel::base::trim_ascii(x[k].value)) != "ACAD") continue;
        std::size_t end = k + 1;
        while (end < x.size() && x[end].code != 1001) ++end;
        return {k, end};
    }
    return {};
}

// The tags between a piece's "_BEGIN" and "_END" markers (1000 groups), and
// the whole piece markers included.
struct Piece {
    Span inner, whole;
};

std::optional<Piece> piece(const Raw& x, Span group, std::string_view name) {
    const std::string begin = std::string(name) + "_BEGIN", end = std::string(name) + "_END";
    for (std::size_t k = group.first; k < group.last; ++k) {
        if (x[k].code != 1000 || x[k].value != begin) continue;
        for (std::size_t j = k + 1; j < group.last; ++j)
            if (x[j].code == 1000 && x[j].value == end) return Piece{{k + 1, j}, {k, j + 1}};
        return std::nullopt;
    }
    return std::nullopt;
}

struct Info {
    doc::MTextColumns columns;
    double width = 0.0;
};

// The settings as pairs of a 1070 naming the group and the value after it;
// 50 is the height count, its heights follow as 1040 groups.
std::optional<Info> info(const Raw& x, Span inner, double defined_height) {
    std::optional<std::int64_t> kind, count;
    std::vector<double> heights;
    Info out;
    for (std::size_t k = inner.first; k + 1 < inner.last; ++k) {
        if (x[k].code != 1070) continue;
        const doc::RawTag& v = x[k + 1];
        switch (integer(x[k])) {
            case 75: kind = integer(v); break;
            case 76: count = integer(v); break;
            case 78: out.columns.flow_reversed = integer(v) != 0; break;
            case 79: out.columns.auto_height = integer(v) != 0; break;
            case 48: out.width = positive(real(v)); break;
            case 49: out.columns.gutter = positive(real(v)); break;
            case 50: {
                const std::int64_t n = std::clamp<std::int64_t>(integer(v), 0, kMaxHeights);
                std::size_t j = k + 2;
                for (; j < inner.last && x[j].code == 1040 && std::ssize(heights) < n; ++j)
                    heights.push_back(positive(real(x[j])));
                k = j - 1;
                continue;
            }
            default: continue;
        }
        ++k;
    }
    if (kind != 1 && kind != 2) return std::nullopt;
    doc::MTextColumns& c = out.columns;
    c.kind = kind == 1 ? doc::MTextColumnType::Static : doc::MTextColumnType::Dynamic;
    c.count = static_cast<std::uint16_t>(
        std::clamp<std::int64_t>(count.value_or(static_cast<std::int64_t>(heights.size())), 1, kMaxColumns));
    const bool manual = c.kind == doc::MTextColumnType::Dynamic && !c.auto_height;
    if (manual) {
        c.height = heights.empty() ? 0.0 : *std::ranges::max_element(heights);
        c.heights = std::move(heights);
    } else {
        c.height = defined_height > 0.0 ? defined_height : (heights.empty() ? 0.0 : heights.front());
    }
    return out;
}

double defined_height(const Raw& x, Span group) {
    const auto p = piece(x, group, kDefined);
    if (!p) return 0.0;
    for (std::size_t k = p->inner.first; k + 1 < p->inner.last; ++k)
        if (x[k].code == 1070 && integer(x[k]) == 46) return positive(real(x[k + 1]));
    return 0.0;
}

std::vector<doc::Handle> links(const Raw& x, Span group) {
    std::vector<doc::Handle> out;
    const auto p = piece(x, group, kLinks);
    if (!p) return out;
    for (std::size_t k = p->inner.first; k < p->inner.last; ++k)
        if (x[k].code == 1005)
            if (auto h = doc::Handle::parse_hex(ostrel::base::trim_ascii(x[k].value))) out.push_back(*h);
    return out;
}

// The column pieces leave the kept data: the writer writes the columns.
void drop_pieces(Raw& x) {
    for (std::string_view name : {kInfo, kLinks, kDefined}) {
        const Span g = acad_group(x);
        if (g.empty()) return;
        if (const auto p = piece(x, g, name))
            x.erase(x.begin() + static_cast<std::ptrdiff_t>(p->whole.first),
                    x.begin() + static_cast<std::ptrdiff_t>(p->whole.last));
    }
    const Span g = acad_group(x);
    if (!g.empty() && g.last == g.first + 1) x.erase(x.begin() + static_cast<std::ptrdiff_t>(g.first));
}

void join_in(doc::EntityStore& store) {
    std::vector<doc::Handle> mains;
    for (const doc::Entity& e : store) {
        if (!doc::kind_if<doc::MText>(e.kind)) continue;
        const Span g = acad_group(e.common.xdata);
        if (!g.empty() && piece(e.common.xdata, g, kInfo)) mains.push_back(e.handle);
    }
    for (const doc::Handle h : mains) {
        const doc::Entity* e = store.get(h);
        if (e == nullptr) continue;  // a continuation of an earlier main text
        const Raw& x = e->common.xdata;
        const Span g = acad_group(x);
        const auto p = piece(x, g, kInfo);
        const auto read = p ? info(x, p->inner, defined_height(x, g)) : std::nullopt;
        if (!read) continue;
        std::string contents = doc::kind_get<doc::MText>(e->kind).contents;
        for (const doc::Handle link : links(x, g)) {
            const doc::Entity* next = link == h ? nullptr : store.get(link);
            const auto* m = next != nullptr ? doc::kind_if<doc::MText>(next->kind) : nullptr;
            if (m == nullptr) continue;
            if (!m->contents.empty()) contents += "\\N" + m->contents;
            store.remove(link);
        }
        store.modify(h, [&](doc::Entity& main) {
            auto& m = doc::kind_get<doc::MText>(main.kind);
            if (!m.columns) {
                m.columns = read->columns;
                if (read->width > 0.0) m.width = read->width;
            }
            m.contents = std::move(contents);
            drop_pieces(main.common.xdata);
        });
    }
}

}  // namespace

void join(doc::Drawing& d) {
    join_in(d.model);
    for (doc::Layout& l : d.layouts) join_in(l.paper);
    for (auto& [name, block] : d.blocks) {
        const bool any = std::ranges::any_of(block->entities, [](const doc::Entity& e) {
            return doc::kind_if<doc::MText>(e.kind) != nullptr && !e.common.xdata.empty();
        });
        if (any) join_in(make_mut(block).entities);
    }
}

}  // namespace quorvane::io::dxf_read::linked_columns
