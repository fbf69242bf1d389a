// The dimension records of the program's extended data: point associations,
// marks and the arc-length point.
#include <algorithm>
#include <array>
#include <limits>

#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"

namespace quorvane::io::dxf_ext {

namespace {

using detail::push_int;
using detail::push_point;
using detail::push_real;
using Kind = doc::AssocSnap::Kind;

constexpr std::size_t MAX_ASSOC = 4096;
constexpr std::size_t MAX_LIST_TAGS = 4096;
constexpr std::size_t MAX_BREAKS = 512;
constexpr std::array<std::string_view, 5> POINT_NAMES{"defpt", "p13", "p14", "p15", "p16"};

Tags own_list(Tags record, std::string_view name) { return xdata_list(xdata(record, APP), name); }

std::optional<doc::DimAssoc> assoc_group(Tags group) {
    std::string buf;
    const Tag* name = nullptr;
    const Tag* kind = nullptr;
    const Tag* angle = nullptr;
    const Tag* index = nullptr;
    std::array<doc::Handle, 2> handles{};
    std::size_t n_handles = 0;
    for (const Tag& t : group) {
        if (t.code == 1000 && !name) name = &t;
        if (t.code == 1070 && !kind) kind = &t;
        if (t.code == 1040 && !angle) angle = &t;
        if (t.code == 1071 && !index) index = &t;
        if (t.code == 1005 && n_handles < handles.size()) {
            if (auto h = doc::Handle::parse_hex(detail::text_of(t, buf))) handles[n_handles++] = *h;
        }
    }
    if (!name || !kind || n_handles == 0) return std::nullopt;
    const std::string_view point = ostrel::base::trim_ascii(detail::text_of(*name, buf));
    if (std::find(POINT_NAMES.begin(), POINT_NAMES.end(), point) == POINT_NAMES.end()) return std::nullopt;
    doc::DimAssoc a{std::string(point), handles[0], {}};
    const std::int64_t k = kind->value.as_i64();
    switch (k) {
        case 0: case 1: case 2: case 3: a.snap = doc::AssocSnap::plain(static_cast<Kind>(k)); break;
        case 4:
            if (!angle) return std::nullopt;
            a.snap = doc::AssocSnap::on_circle(angle->f64());
            break;
        case 5:
            if (n_handles < 2) return std::nullopt;
            a.snap = doc::AssocSnap::intersection(handles[1]);
            break;
        case 6: {
            if (!index) return std::nullopt;
            const std::int64_t i = index->value.as_i64();
            if (i < 0) return std::nullopt;
            a.snap = doc::AssocSnap::vertex(static_cast<std::uint64_t>(i));
            break;
        }
        default: return std::nullopt;
    }
    return a;
}

// The tag at `pos` exists within `list` and has the code.
bool at(Tags list, std::size_t pos, std::int32_t code) { return pos < list.size() && list[pos].code == code; }

std::optional<geom::Vec3> point_at(Tags list, std::size_t pos) {
    if (!at(list, pos, 1010) || !at(list, pos + 1, 1020) || !at(list, pos + 2, 1030)) return std::nullopt;
    return geom::Vec3{list[pos].f64(), list[pos + 1].f64(), list[pos + 2].f64()};
}

}  // namespace

TagList assoc_xdata(std::span<const doc::DimAssoc> assoc) {
    TagList out;
    if (assoc.empty()) return out;
    detail::open_list(out, "ASSOC");
    for (const doc::DimAssoc& a : assoc) {
        out.push_str(1002, "{");
        out.push_str(1000, fit_written(a.point));
        out.push_str(1005, a.handle.hex());
        push_int(out, 1070, static_cast<std::int64_t>(a.snap.kind()));
        switch (a.snap.kind()) {
            case Kind::OnCircle: push_real(out, 1040, a.snap.angle()); break;
            case Kind::Intersection: out.push_str(1005, a.snap.other().hex()); break;
            case Kind::Vertex:
                push_int(out, 1071,
                         static_cast<std::int64_t>(std::min<std::uint64_t>(
                             a.snap.index(), std::numeric_limits<std::int32_t>::max())));
                break;
            default: break;
        }
        out.push_str(1002, "}");
    }
    detail::close_list(out);
    return out;
}

std::vector<doc::DimAssoc> read_assoc(Tags record) {
    const Tags list = own_list(record, "ASSOC");
    std::vector<doc::DimAssoc> out;
    for (std::size_t i = 0; i < list.size() && out.size() < MAX_ASSOC;) {
        if (!detail::tag_is(list[i], 1002, "{")) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < list.size() && list[end].code != 1002) ++end;
        if (auto a = assoc_group(list.subspan(i + 1, end - i - 1))) out.push_back(std::move(*a));
        i = end + 1;
    }
    return out;
}

TagList marks_xdata(const doc::DimMarks& marks) {
    TagList out;
    if (!marks.jog_line && !marks.jogged && marks.breaks.empty() && !marks.inspect) return out;
    detail::open_list(out, "MARKS");
    if (marks.jog_line) {
        out.push_str(1000, "JOGLINE");
        push_point(out, 1010, *marks.jog_line);
    }
    if (marks.jogged) {
        out.push_str(1000, "JOGGED");
        push_point(out, 1010, marks.jogged->center);
        push_point(out, 1010, marks.jogged->jog);
    }
    for (const doc::DimBreak& b : std::span(marks.breaks).first(std::min(marks.breaks.size(), MAX_BREAKS))) {
        out.push_str(1000, "BREAK");
        push_point(out, 1010, b.at);
        push_real(out, 1040, b.size);
        push_int(out, 1070, b.is_auto ? 1 : 0);
    }
    if (marks.inspect) {
        out.push_str(1000, "INSPECT");
        push_int(out, 1070, marks.inspect->shape);
        // Cut here, on a character boundary, rather than by a reader mid-escape.
        out.push_str(1000, fit_written(marks.inspect->label));
        out.push_str(1000, fit_written(marks.inspect->rate));
    }
    detail::close_list(out);
    return out;
}

doc::DimMarks read_marks(Tags record) {
    Tags list = own_list(record, "MARKS");
    list = list.first(std::min(list.size(), MAX_LIST_TAGS));
    doc::DimMarks m;
    std::string buf;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].code != 1000) continue;
        const std::string_view name = detail::text_of(list[i], buf);
        if (name == "BREAK") {
            auto p = point_at(list, i + 1);
            if (p && at(list, i + 4, 1040) && list[i + 4].f64() > 0.0) {
                const bool is_auto = at(list, i + 5, 1070) && list[i + 5].value.as_i64() != 0;
                m.breaks.push_back(doc::DimBreak{*p, list[i + 4].f64(), is_auto});
            }
        } else if (name == "JOGGED") {
            auto c = point_at(list, i + 1);
            auto j = point_at(list, i + 4);
            if (c && j) m.jogged = doc::JoggedRadius{*c, *j};
        } else if (name == "JOGLINE") {
            if (auto p = point_at(list, i + 1)) m.jog_line = *p;
        } else if (name == "INSPECT") {
            if (!at(list, i + 1, 1070) || !at(list, i + 2, 1000) || !at(list, i + 3, 1000)) continue;
            const std::int64_t shape = list[i + 1].value.as_i64();
            if (shape < 0 || shape > 2) continue;
            m.inspect = doc::Inspection{static_cast<std::uint8_t>(shape), list[i + 2].str(), list[i + 3].str()};
        }
    }
    return m;
}

TagList arclen_xdata(const geom::Vec3& p15) {
    TagList out;
    detail::open_list(out, "ARCLEN");
    push_point(out, 1010, p15);
    detail::close_list(out);
    return out;
}

std::optional<geom::Vec3> read_arclen(Tags record) {
    const Tags list = own_list(record, "ARCLEN");
    const Tag* x = nullptr;
    const Tag* y = nullptr;
    const Tag* z = nullptr;
    for (const Tag& t : list) {
        if (t.code == 1010 && !x) x = &t;
        if (t.code == 1020 && !y) y = &t;
        if (t.code == 1030 && !z) z = &t;
    }
    if (!x || !y) return std::nullopt;
    return geom::Vec3{x->f64(), y->f64(), z ? z->f64() : 0.0};
}

}  // namespace quorvane::io::dxf_ext
