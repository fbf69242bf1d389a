#include "quorvane/io/dxf_cplx/region.hpp"

#include <cmath>
#include <string_view>

#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"

namespace quorvane::io::dxf_region {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;
using ostrel::dxf::Value;
using Tags = std::span<const Tag>;

constexpr std::size_t kBigRegion = 300;
constexpr std::size_t kMaxLoops = 9'999;
constexpr std::size_t kMaxVertices = 1'000'000;

double fin(double v) { return std::isfinite(v) ? v : 0.0; }
void put_real(TagList& out, std::int32_t code, double v) { out.push(Tag{code, Value::real(fin(v))}); }
void put_int(TagList& out, std::int32_t code, std::int64_t v) { out.push(Tag{code, Value::integer(v)}); }
void put_text(TagList& out, std::int32_t code, std::string_view s) { out.push_str(code, s); }

void loop_xdata(TagList& out, const doc::HatchLoop& loop) {
    put_text(out, 1000, "LOOP");
    put_int(out, 1070, loop.outer ? 1 : 0);
    put_int(out, 1071, static_cast<std::int64_t>(loop.vertices.size()));
    for (const geom::PolyVertex& v : loop.vertices) {
        put_real(out, 1010, v.p.x);
        put_real(out, 1020, v.p.y);
        put_real(out, 1030, 0.0);
        put_real(out, 1040, v.bulge);
    }
}

bool marked(Tags xd, std::string_view word) {
    for (const Tag& t : xd)
        if (t.code == 1000 && ostrel::base::trim_ascii(t.text()) == word) return true;
    return false;
}

void drop_unusable(std::vector<doc::HatchLoop>& loops) {
    for (doc::HatchLoop& l : loops)
        std::erase_if(l.vertices, [](const geom::PolyVertex& v) {
            return !std::isfinite(v.p.x) || !std::isfinite(v.p.y) || !std::isfinite(v.bulge);
        });
    std::erase_if(loops, [](const doc::HatchLoop& l) { return l.vertices.size() < 2; });
}

doc::Region read_region(Tags list, const doc::LwPolyline& pl) {
    std::vector<doc::HatchLoop> loops;
    doc::HatchLoop first;
    first.vertices = pl.vertices;
    first.outer = true;
    for (const Tag& t : list)
        if (t.code == 1070) {
            first.outer = t.value.as_i64() != 0;
            break;
        }
    loops.push_back(std::move(first));
    std::optional<doc::HatchLoop> cur;
    bool flag_next = false;
    std::size_t read = 0;
    for (const Tag& t : list) {
        const bool was_loop_start = flag_next;
        flag_next = false;
        if (t.code == 1000 && ostrel::base::trim_ascii(t.text()) == "LOOP") {
            if (cur) loops.push_back(std::move(*cur));
            cur.reset();
            if (loops.size() > kMaxLoops) break;
            cur.emplace();
            flag_next = true;
        } else if (t.code == 1070 && was_loop_start && cur) {
            cur->outer = t.value.as_i64() != 0;
        } else if (t.code == 1010 && cur && read < kMaxVertices) {
            cur->vertices.push_back({{t.f64(), 0.0}, 0.0, 0.0, 0.0});
            ++read;
        } else if (t.code == 1020 && cur && !cur->vertices.empty()) {
            cur->vertices.back().p.y = t.f64();
        } else if (t.code == 1040 && cur && !cur->vertices.empty()) {
            cur->vertices.back().bulge = t.f64();
        }
    }
    if (cur) loops.push_back(std::move(*cur));
    drop_unusable(loops);
    return doc::Region{std::move(loops)};
}

}  // namespace

TagList polyline_tags(std::span<const geom::PolyVertex> vertices) {
    TagList out;
    put_int(out, 90, static_cast<std::int64_t>(vertices.size()));
    put_int(out, 70, 1);
    for (const geom::PolyVertex& v : vertices) {
        put_real(out, 10, v.p.x);
        put_real(out, 20, v.p.y);
        if (std::isfinite(v.bulge) && v.bulge != 0.0) put_real(out, 42, v.bulge);
    }
    return out;
}

std::vector<TagList> polylines(std::span<const doc::HatchLoop> loops) {
    std::vector<TagList> out;
    if (loops.empty()) return out;
    std::size_t further = 0;
    for (std::size_t k = 1; k < loops.size(); ++k) further += loops[k].vertices.size();
    const bool big = further > kBigRegion;
    TagList head = polyline_tags(loops[0].vertices);
    put_text(head, 1001, "QUORVANE");
    put_text(head, 1000, "REGION");
    put_text(head, 1002, "{");
    put_int(head, 1070, loops[0].outer ? 1 : 0);
    if (!big)
        for (std::size_t k = 1; k < loops.size(); ++k) loop_xdata(head, loops[k]);
    put_text(head, 1002, "}");
    out.push_back(std::move(head));
    for (std::size_t k = 1; k < loops.size(); ++k) {
        TagList part = polyline_tags(loops[k].vertices);
        if (!big) {
            put_text(part, 1001, "QUORVANE");
            put_text(part, 1000, "REGIONPART");
        }
        out.push_back(std::move(part));
    }
    return out;
}

std::optional<FromPolyline> from_polyline(std::span<const Tag> tags, doc::LwPolyline polyline) {
    const Tags xd = dxf_ext::xdata(tags, dxf_ext::APP);
    if (marked(xd, "REGIONPART")) return std::nullopt;
    if (!marked(xd, "REGION")) return FromPolyline{std::move(polyline)};
    return FromPolyline{read_region(dxf_ext::xdata_list(xd, "REGION"), polyline)};
}

}  // namespace quorvane::io::dxf_region
