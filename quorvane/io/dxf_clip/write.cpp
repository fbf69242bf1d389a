// Writing clip filters: the save copy of a drawing whose kept records carry,
// for each clipped block reference, its extension dictionary, filter
// dictionary, SPATIAL_FILTER and, for an inverted clip, the inverted-clip record.
#include <algorithm>
#include <cmath>
#include <string>

#include "quorvane/base/cow.hpp"
#include "quorvane/io/dxf_clip/clip.hpp"
#include "quorvane/io/dxf_clip/common.hpp"
#include "quorvane/io/exact_reals.hpp"

namespace quorvane::io::dxf_clip {

namespace {

constexpr std::uint64_t LAST_NEW_HANDLE = 0xFFFFFFFFFFF9ULL;

struct Clipped {
    doc::Handle handle;
    std::vector<geom::Vec2> points;  // as stored, in block coordinates
    bool enabled = true;
    bool inverted = false;
    geom::Mat3 transform;
};

void collect(const doc::Drawing& d, const doc::EntityStore& store, std::vector<Clipped>& out) {
    for (const doc::Entity& e : store) {
        const auto* insert = doc::kind_if<doc::Insert>(e.kind);
        if (!insert || !insert->clip || insert->clip->polygon().size() < 3) continue;
        const doc::Block* block = d.block(insert->block);
        if (!block) continue;
        out.push_back({e.handle, insert->clip->points, insert->clip->enabled, insert->clip->inverted,
                       insert->transform(block->base_point.xy())});
    }
}

// New handles above every handle in use, passing over those reserved or taken.
class Issuer {
public:
    Issuer(const doc::Drawing& d, const doc::Foreign& f) : d_(d), f_(f) {
        std::uint64_t top = d.handle_seed;
        for (const doc::ForeignObject& o : f.objects) top = std::max(top, o.handle.value);
        next_ = top == UINT64_MAX ? top : top + 1;
        skip_used();
    }
    std::uint64_t peek() const { return next_; }
    doc::Handle take() {
        const doc::Handle h{next_};
        if (next_ != UINT64_MAX) ++next_;
        skip_used();
        return h;
    }

private:
    void skip_used() {
        while (next_ != UINT64_MAX && (f_.reserved_handles.contains(doc::Handle{next_}) ||
                                       d_.taken_handles.contains(next_))) {
            ++next_;
        }
    }
    const doc::Drawing& d_;
    const doc::Foreign& f_;
    std::uint64_t next_ = 0;
};

void push_point_tags(std::vector<doc::RawTag>& tags, geom::Vec2 p, bool with_z) {
    tags.push_back({10, detail::real_text(p.x)});
    tags.push_back({20, detail::real_text(p.y)});
    if (with_z) tags.push_back({30, "0"});
}

std::vector<double> inverse_matrix(const geom::Mat3& t, double det) {
    const auto& [a, b, c, d, e, f] = t.m;
    return {d / det, -c / det, 0, (c * f - d * e) / det, -b / det, a / det, 0, (b * e - a * f) / det, 0, 0, 1, 0};
}

doc::ForeignObject spatial_filter(const Clipped& c, const std::vector<geom::Vec2>& mapped,
                                  const std::vector<double>& inverse, doc::Handle s, doc::Handle d,
                                  std::optional<doc::Handle> x2) {
    std::vector<doc::RawTag> t{{5, s.hex()}, {102, "{ACAD_REACTORS"}, {330, d.hex()}, {102, "}"}};
    if (x2) t.insert(t.end(), {{102, "{ACAD_XDICTIONARY"}, {360, x2->hex()}, {102, "}"}});
    t.insert(t.end(), {{330, d.hex()}, {100, "AcDbFilter"}, {100, "AcDbSpatialFilter"}});
    t.push_back({70, std::to_string(mapped.size())});
    for (geom::Vec2 p : mapped) push_point_tags(t, p, false);
    t.insert(t.end(), {{210, "0"}, {220, "0"}, {230, "1"}, {11, "0"}, {21, "0"}, {31, "0"}});
    t.insert(t.end(), {{71, c.enabled ? "1" : "0"}, {72, "0"}, {73, "0"}});
    for (double v : inverse) t.push_back({40, detail::real_text(v)});
    for (double v : {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}) t.push_back({40, detail::real_text(v)});
    return {"SPATIAL_FILTER", std::move(t), s};
}

doc::ForeignObject inverted_record(const std::vector<geom::Vec2>& mapped, doc::Handle r, doc::Handle x2) {
    std::vector<doc::RawTag> t{{5, r.hex()},        {102, "{ACAD_REACTORS"}, {330, x2.hex()}, {102, "}"},
                               {330, x2.hex()},     {100, "AcDbXrecord"},    {280, "1"},
                               {102, "ACAD_INVERTEDCLIP_ROUNDTRIP"}};
    for (geom::Vec2 p : mapped) push_point_tags(t, p, true);
    t.push_back({102, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE"});
    for (geom::Vec2 p : mapped) push_point_tags(t, p, true);
    return {"XRECORD", std::move(t), r};
}

void append(doc::Foreign& f, Index& idx, doc::ForeignObject o) {
    idx.emplace(o.handle, f.objects.size());
    f.objects.push_back(std::move(o));
}

// Writes the filter objects of one reference; false when it cannot be written.
bool write_clip(doc::Foreign& f, Index& idx, Issuer& issue, const Clipped& c, std::set<doc::Handle>& forgotten) {
    const auto& m = c.transform.m;
    const double det = m[0] * m[3] - m[1] * m[2];
    if (!std::isfinite(det) || std::abs(det) < 1e-300) return false;
    const std::vector<double> inverse = inverse_matrix(c.transform, det);
    // The reader brings the corners back through the inverse as written; the
    // corners are written so that this gives the stored ones exactly, and
    // saving the file again writes the same numbers.
    const auto back = matrix_2d(std::span<const double, 12>(inverse.data(), 12));
    if (!back) return false;
    std::vector<geom::Vec2> mapped;
    const auto read = [&](geom::Vec2 q) { return back->apply(q); };
    const auto write = [&](geom::Vec2 p) {
        // The largest term the corner is computed from: the placement, or the
        // turned and scaled corner itself.
        const double size = std::max({std::abs(m[4]), std::abs(m[5]),
                                      (std::abs(m[0]) + std::abs(m[1]) + std::abs(m[2]) + std::abs(m[3])) *
                                          std::max(std::abs(p.x), std::abs(p.y))});
        return exact::reading_back(c.transform.apply(p), p, size, read);
    };
    for (geom::Vec2 p : c.points) mapped.push_back(exact::settled(p, write, read));
    // A value that is not finite would be written as 0 and read back as a
    // different clip: such a reference gets no filter at all.
    const bool finite = std::all_of(mapped.begin(), mapped.end(),
                                    [](geom::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }) &&
                        std::all_of(inverse.begin(), inverse.end(), [](double v) { return std::isfinite(v); });
    if (!finite) return false;

    forget(f, idx, c.handle, forgotten);
    doc::ForeignExtra& extra = f.extras[c.handle];
    doc::Handle x;
    if (extra.xdict && idx.contains(*extra.xdict) && !forgotten.contains(*extra.xdict)) {
        x = *extra.xdict;
    } else {
        x = issue.take();
        append(f, idx, dictionary(x, c.handle));
        extra.xdict = x;
    }
    const doc::Handle d = issue.take();
    const doc::Handle s = issue.take();
    std::optional<doc::Handle> x2, r;
    if (c.inverted) {
        x2 = issue.take();
        r = issue.take();
    }
    auto& xtags = f.objects[idx.at(x)].tags;
    xtags.push_back({3, "ACAD_FILTER"});
    xtags.push_back({360, d.hex()});
    doc::ForeignObject dict = dictionary(d, x);
    dict.tags.insert(dict.tags.end(), {{3, "SPATIAL"}, {360, s.hex()}});
    append(f, idx, std::move(dict));
    append(f, idx, spatial_filter(c, mapped, inverse, s, d, x2));
    if (c.inverted) {
        doc::ForeignObject x2dict = dictionary(*x2, s);
        x2dict.tags.insert(x2dict.tags.end(), {{3, "ACAD_XREC_ROUNDTRIP"}, {360, r->hex()}});
        append(f, idx, std::move(x2dict));
        append(f, idx, inverted_record(mapped, *r, *x2));
    }
    return true;
}

}  // namespace

std::optional<doc::Drawing> prepare(const doc::Drawing& drawing) {
    std::vector<Clipped> clipped;
    collect(drawing, drawing.model, clipped);
    for (const doc::Layout& l : drawing.layouts) collect(drawing, l.paper, clipped);
    for (const auto& [name, block] : drawing.blocks) {
        if (!block->xref_path) collect(drawing, block->entities, clipped);
    }
    if (clipped.empty()) return std::nullopt;

    doc::Drawing copy = drawing;
    doc::Foreign& f = make_mut(copy.foreign);
    Issuer issue(copy, f);
    Index idx = index(f.objects);
    std::set<doc::Handle> forgotten;
    for (const Clipped& c : clipped) {
        // A reference takes at most five handles; past the last usable one nothing more is written.
        if (issue.peek() > LAST_NEW_HANDLE) break;
        write_clip(f, idx, issue, c, forgotten);
    }
    std::erase_if(f.objects, [&](const doc::ForeignObject& o) { return forgotten.contains(o.handle); });
    copy.handle_seed = std::max(copy.handle_seed, issue.peek());
    return copy;
}

}  // namespace quorvane::io::dxf_clip
