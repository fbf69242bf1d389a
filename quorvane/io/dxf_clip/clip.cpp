#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_clip/clip.hpp"
#include "quorvane/render/clip.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "quorvane/io/dxf_clip/common.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"

namespace quorvane::io::dxf_clip {

namespace detail {

std::string real_text(double v) {
    if (v == 0.0 || !std::isfinite(v)) return "0";
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc{}) return "0";
    return std::string(buf, end);
}

std::optional<doc::Handle> entry(std::span<const doc::RawTag> tags, std::string_view name) {
    for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
        if (tags[i].code != 3 || !ostrel::base::equals_ascii_nocase(tags[i].value, name)) continue;
        if (tags[i + 1].code != 360 && tags[i + 1].code != 350) continue;
        return doc::Handle::parse_hex(tags[i + 1].value);
    }
    return std::nullopt;
}

bool clip_region_ok(std::span<const geom::Vec2> polygon) { return render::clip::PolyClip::make(polygon).has_value(); }

}  // namespace detail

namespace {

constexpr std::size_t MAX_WALK = 4097;

bool extra_empty(const doc::ForeignExtra& e) {
    return !e.xdict && e.reactors.empty() && e.xdata.empty() && !e.color_book && e.common.empty();
}

const doc::ForeignObject* at(const doc::Foreign& f, const Index& idx, doc::Handle h) {
    const auto it = idx.find(h);
    if (it == idx.end() || it->second >= f.objects.size()) return nullptr;
    return &f.objects[it->second];
}

// The handles an object leads on to: dictionary entries and its own extension dictionary.
void children(const doc::ForeignObject& o, std::vector<doc::Handle>& work) {
    const auto& t = o.tags;
    if (ostrel::base::equals_ascii_nocase(o.kind, "DICTIONARY")) {
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i].code != 3 || (t[i + 1].code != 360 && t[i + 1].code != 350)) continue;
            if (auto h = doc::Handle::parse_hex(t[i + 1].value)) work.push_back(*h);
        }
    }
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].code == 102 && ostrel::base::equals_ascii_nocase(ostrel::base::trim_ascii(t[i].value), "{ACAD_XDICTIONARY") &&
            t[i + 1].code == 360) {
            if (auto h = doc::Handle::parse_hex(t[i + 1].value)) work.push_back(*h);
            break;
        }
    }
}

}  // namespace

doc::ForeignObject dictionary(doc::Handle handle, doc::Handle owner) {
    const std::string o = owner.hex();
    return doc::ForeignObject{"DICTIONARY",
                              {{5, handle.hex()},
                               {102, "{ACAD_REACTORS"},
                               {330, o},
                               {102, "}"},
                               {330, o},
                               {100, "AcDbDictionary"},
                               {280, "1"},
                               {281, "1"}},
                              handle};
}

Index index(std::span<const doc::ForeignObject> objects) {
    Index idx;
    idx.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) idx.emplace(objects[i].handle, i);
    return idx;
}

void forget(doc::Foreign& f, const Index& idx, doc::Handle reference, std::set<doc::Handle>& forgotten) {
    const auto ex = f.extras.find(reference);
    if (ex == f.extras.end() || !ex->second.xdict) return;
    const doc::Handle xh = *ex->second.xdict;
    const auto xi = idx.find(xh);
    if (xi == idx.end() || xi->second >= f.objects.size()) return;
    std::vector<doc::RawTag>& tags = f.objects[xi->second].tags;

    std::vector<doc::Handle> work;
    std::vector<doc::RawTag> kept;
    kept.reserve(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const bool filter = tags[i].code == 3 && tags[i].value == "ACAD_FILTER" && i + 1 < tags.size() &&
                            (tags[i + 1].code == 360 || tags[i + 1].code == 350);
        if (!filter) {
            kept.push_back(std::move(tags[i]));
            continue;
        }
        if (work.empty()) {
            if (auto h = doc::Handle::parse_hex(tags[i + 1].value)) work.push_back(*h);
        }
        ++i;
    }
    tags = std::move(kept);
    const bool empty = std::none_of(tags.begin(), tags.end(), [](const doc::RawTag& t) { return t.code == 3; });

    for (std::size_t k = 0; k < work.size() && k < MAX_WALK; ++k) {
        if (const doc::ForeignObject* o = at(f, idx, work[k])) children(*o, work);
    }
    if (work.size() > MAX_WALK) work.resize(MAX_WALK);
    if (empty) {
        work.push_back(xh);
        ex->second.xdict.reset();
        if (extra_empty(ex->second)) f.extras.erase(ex);
    }
    forgotten.insert(work.begin(), work.end());
}

std::optional<double> number(std::span<const doc::RawTag> tags, std::int32_t code) {
    for (const doc::RawTag& t : tags) {
        if (t.code != code) continue;
        auto v = ostrel::base::parse_real_trimmed(t.value);
        if (!v || !std::isfinite(*v)) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

std::optional<std::vector<geom::Vec2>> vertices(std::span<const doc::RawTag> tags, std::uint64_t count) {
    if (count > doc::ClipBoundary::MAX_POINTS) return std::nullopt;
    if (tags.size() < 2) return count == 0 ? std::optional{std::vector<geom::Vec2>{}} : std::nullopt;
    std::vector<geom::Vec2> out;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code != 10) continue;
        if (i + 1 >= tags.size() || tags[i + 1].code != 20) return std::nullopt;
        auto x = ostrel::base::parse_real_trimmed(tags[i].value);
        auto y = ostrel::base::parse_real_trimmed(tags[i + 1].value);
        if (!x || !y || out.size() >= count) return std::nullopt;
        out.push_back({*x, *y});
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

std::optional<geom::Mat3> matrix_2d(std::span<const double, 12> m) {
    const auto small = [](double v) { return std::abs(v) <= 1e-9; };
    if (!small(m[2]) || !small(m[6]) || !small(m[8]) || !small(m[9]) || !small(m[11]) || !small(m[10] - 1.0)) {
        return std::nullopt;
    }
    for (std::size_t i : {0, 1, 3, 4, 5, 7}) {
        if (!std::isfinite(m[i])) return std::nullopt;
    }
    return geom::Mat3{{m[0], m[4], m[1], m[5], m[3], m[7]}};
}

}  // namespace quorvane::io::dxf_clip
