// Reading clip filters: from a reference's kept extension dictionary to the
// SPATIAL_FILTER object and its optional inverted-clip record, and from there
// to the reference's ClipBoundary.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/saturate.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_clip/clip.hpp"
#include "quorvane/io/dxf_clip/common.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"

namespace quorvane::io::dxf_clip {

namespace {

// The object of a handle when it is kept and has at least two tags.
const doc::ForeignObject* linked(const doc::Foreign& f, const Index& idx, std::optional<doc::Handle> h) {
    if (!h) return nullptr;
    const auto it = idx.find(*h);
    if (it == idx.end() || it->second >= f.objects.size()) return nullptr;
    const doc::ForeignObject& o = f.objects[it->second];
    return o.tags.size() >= 2 ? &o : nullptr;
}

const doc::ForeignObject* filter_of(const doc::Foreign& f, const Index& idx, doc::Handle reference) {
    const auto ex = f.extras.find(reference);
    if (ex == f.extras.end()) return nullptr;
    const doc::ForeignObject* x = linked(f, idx, ex->second.xdict);
    const doc::ForeignObject* d = x ? linked(f, idx, detail::entry(x->tags, "ACAD_FILTER")) : nullptr;
    const doc::ForeignObject* s = d ? linked(f, idx, detail::entry(d->tags, "SPATIAL")) : nullptr;
    return s && ostrel::base::equals_ascii_nocase(s->kind, "SPATIAL_FILTER") ? s : nullptr;
}

std::optional<doc::Handle> xdictionary(std::span<const doc::RawTag> tags) {
    for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
        if (tags[i].code == 102 && ostrel::base::equals_ascii_nocase(ostrel::base::trim_ascii(tags[i].value), "{ACAD_XDICTIONARY") && tags[i + 1].code == 360) {
            return doc::Handle::parse_hex(tags[i + 1].value);
        }
    }
    return std::nullopt;
}

// The count of group 70, cut toward zero and saturated; none when unreadable.
std::optional<std::int64_t> count_of(std::span<const doc::RawTag> tags) {
    const auto n = number(tags, 70);
    if (!n) return std::nullopt;
    return ostrel::base::sat_cast<std::int64_t>(std::trunc(*n));
}

bool close(double p, double q) { return std::abs(p - q) <= 1e-9 * (std::max(std::abs(p), std::abs(q)) + 1.0); }

// The transform the filter's matrices give; none when they are unusable.
std::optional<geom::Mat3> filter_transform(std::span<const doc::RawTag> tags) {
    std::vector<double> values;
    for (const doc::RawTag& t : tags) {
        if (t.code != 40) continue;
        if (values.size() == 24) return std::nullopt;
        values.push_back(ostrel::base::parse_real_trimmed(t.value).value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    if (values.empty()) return geom::Mat3::identity();
    if (values.size() != 24) return std::nullopt;
    const auto m1 = matrix_2d(std::span<const double, 12>(values.data(), 12));
    const auto m2 = matrix_2d(std::span<const double, 12>(values.data() + 12, 12));
    if (!m1 || !m2) return std::nullopt;
    const auto& m = m2->m;
    const bool identity = std::abs(m[0] - 1.0) <= 1e-9 && std::abs(m[1]) <= 1e-9 && std::abs(m[2]) <= 1e-9 &&
                          std::abs(m[3] - 1.0) <= 1e-9 && std::abs(m[4]) <= 1e-9 && std::abs(m[5]) <= 1e-9;
    if (!identity) return std::nullopt;
    return m1;
}

bool plane_ok(std::span<const doc::RawTag> tags) {
    for (std::int32_t code : {210, 220}) {
        if (auto v = number(tags, code); v && std::abs(*v) > 1e-9) return false;
    }
    if (auto z = number(tags, 230); z && std::abs(*z - 1.0) > 1e-9) return false;
    for (std::int32_t code : {72, 73}) {
        if (auto v = number(tags, code); v && *v != 0.0) return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<geom::Vec2>> roundtrip(const doc::Foreign& f, const Index& idx,
                                                 const doc::ForeignObject& s) {
    if (s.tags.size() < 2) return std::nullopt;
    const doc::ForeignObject* x2 = linked(f, idx, xdictionary(s.tags));
    const doc::ForeignObject* r = x2 ? linked(f, idx, detail::entry(x2->tags, "ACAD_XREC_ROUNDTRIP")) : nullptr;
    if (!r || !ostrel::base::equals_ascii_nocase(r->kind, "XRECORD")) return std::nullopt;

    std::vector<geom::Vec2> points, compare;
    std::vector<geom::Vec2>* current = nullptr;
    const auto& t = r->tags;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].code == 102) {
            const std::string_view v = ostrel::base::trim_ascii(t[i].value);
            current = ostrel::base::equals_ascii_nocase(v, "ACAD_INVERTEDCLIP_ROUNDTRIP")           ? &points
                      : ostrel::base::equals_ascii_nocase(v, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE") ? &compare
                                                                      : nullptr;
        } else if (t[i].code == 10 && i + 1 < t.size() && t[i + 1].code == 20 && current) {
            const auto px = ostrel::base::parse_real_trimmed(t[i].value);
            const auto py = ostrel::base::parse_real_trimmed(t[i + 1].value);
            if (!px || !py || current->size() >= doc::ClipBoundary::MAX_POINTS) return std::nullopt;
            current->push_back({*px, *py});
        }
    }
    const auto n = count_of(s.tags);
    if (!n || *n < 0) return std::nullopt;
    const auto boundary = vertices(s.tags, static_cast<std::uint64_t>(*n));
    if (!boundary || compare.size() != boundary->size() || points.size() < 2) return std::nullopt;
    for (std::size_t i = 0; i < compare.size(); ++i) {
        if (!close((*boundary)[i].x, compare[i].x) || !close((*boundary)[i].y, compare[i].y)) return std::nullopt;
    }
    return points;
}

std::optional<doc::ClipBoundary> parse_filter(const doc::Foreign& f, const Index& idx, doc::Handle reference) {
    const doc::ForeignObject* s = filter_of(f, idx, reference);
    if (!s) return std::nullopt;
    const auto inverted_points = roundtrip(f, idx, *s);
    const auto n = count_of(s->tags);
    if (!n || *n < 2 || *n > static_cast<std::int64_t>(doc::ClipBoundary::MAX_POINTS)) return std::nullopt;
    if (!plane_ok(s->tags)) return std::nullopt;
    const auto transform = filter_transform(s->tags);
    if (!transform) return std::nullopt;
    auto boundary = vertices(s->tags, static_cast<std::uint64_t>(*n));
    if (!boundary) return std::nullopt;
    std::vector<geom::Vec2> points = inverted_points ? *inverted_points : std::move(*boundary);
    if (points.size() < 2 || points.size() > doc::ClipBoundary::MAX_POINTS) return std::nullopt;
    for (geom::Vec2& p : points) {
        p = transform->apply(p);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    }
    doc::ClipBoundary clip;
    clip.points = std::move(points);
    const auto flag290 = number(s->tags, 290);
    clip.inverted = inverted_points.has_value() || (flag290 && *flag290 != 0.0);
    const auto flag71 = number(s->tags, 71);
    clip.enabled = !(flag71 && *flag71 == 0.0);
    if (!detail::clip_region_ok(clip.polygon())) return std::nullopt;
    return clip;
}

namespace {

bool set_clip(doc::Entity& e, const doc::ClipBoundary& clip) {
    auto* insert = doc::kind_if<doc::Insert>(e.kind);
    if (!insert) return false;
    insert->clip = clip;
    return true;
}

bool is_insert(const doc::Entity* e) { return e && doc::kind_is<doc::Insert>(e->kind); }

bool apply_clip(doc::Drawing& d, doc::Handle h, const doc::ClipBoundary& clip) {
    if (is_insert(d.entity(h))) {
        return d.modify_entity(h, [&](doc::Entity& e) { set_clip(e, clip); }).has_value();
    }
    for (auto& [name, block] : d.blocks) {
        if (!is_insert(block->entities.get(h))) continue;
        return make_mut(block).entities.modify(h, [&](doc::Entity& e) { set_clip(e, clip); });
    }
    return false;
}

}  // namespace

void read(doc::Drawing& d) {
    if (d.foreign->objects.empty()) return;
    const Index idx = index(d.foreign->objects);
    std::vector<std::pair<doc::Handle, doc::ClipBoundary>> found;
    for (const auto& [handle, extra] : d.foreign->extras) {
        if (auto clip = parse_filter(*d.foreign, idx, handle)) found.emplace_back(handle, std::move(*clip));
    }
    std::vector<doc::Handle> converted;
    for (const auto& [handle, clip] : found) {
        if (apply_clip(d, handle, clip)) converted.push_back(handle);
    }
    if (converted.empty()) return;
    doc::Foreign& f = make_mut(d.foreign);
    std::set<doc::Handle> forgotten;
    for (doc::Handle h : converted) forget(f, idx, h, forgotten);
    std::erase_if(f.objects, [&](const doc::ForeignObject& o) { return forgotten.contains(o.handle); });
}

}  // namespace quorvane::io::dxf_clip
