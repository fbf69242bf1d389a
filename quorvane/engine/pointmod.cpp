#include "quorvane/engine/pointmod.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/snap/search.hpp"

namespace quorvane::engine {
namespace {

struct SnapRow {
    std::uint32_t mode;
    std::string_view names[2];
};
constexpr SnapRow SNAPS[] = {
    {1, {"endpoint", ""}},         {2, {"midpoint", ""}},     {4, {"center", "centre"}},
    {1024, {"gcenter", "gcentre"}}, {8, {"node", ""}},         {16, {"quadrant", ""}},
    {32, {"intersection", ""}},    {2048, {"apparent", "appint"}}, {4096, {"extension", ""}},
    {64, {"insertion", ""}},       {128, {"perpendicular", ""}},  {256, {"tangent", ""}},
    {512, {"nearest", ""}},        {8192, {"parallel", ""}},  {0, {"none", ""}},
};

struct NameRow {
    std::uint32_t mode;
    std::string_view name;
};
constexpr NameRow NAMES[] = {
    {1, "Endpoint"},      {2, "Midpoint"},       {4, "Center"},        {1024, "Geometric Center"},
    {8, "Node"},          {16, "Quadrant"},      {32, "Intersection"}, {4096, "Extension"},
    {64, "Insertion"},    {128, "Perpendicular"}, {256, "Tangent"},    {512, "Nearest"},
    {2048, "Apparent Intersection"}, {8192, "Parallel"},
};

constexpr std::uint32_t SNAPS_OFF = 16384;
constexpr std::uint32_t HATCH_BIT = 65536;

}  // namespace

std::optional<Axes> Axes::parse(std::string_view text) {
    const std::string t = ostrel::base::to_ascii_lower(text);
    if (t == ".x") return Axes{true, false, false};
    if (t == ".y") return Axes{false, true, false};
    if (t == ".z") return Axes{false, false, true};
    if (t == ".xy") return Axes{true, true, false};
    if (t == ".xz") return Axes{true, false, true};
    if (t == ".yz") return Axes{false, true, true};
    return std::nullopt;
}

std::string Axes::name() const {
    std::string out = ".";
    if (x) out += 'X';
    if (y) out += 'Y';
    if (z) out += 'Z';
    return out;
}

namespace pointmod {

std::string bare(std::string_view text) {
    text = ostrel::base::trim_unicode(text);
    while (!text.empty() && (text.front() == '_' || text.front() == '\'')) text.remove_prefix(1);
    return std::string(text);
}

std::optional<std::uint32_t> parse_snap(std::string_view text) {
    const std::string t = ostrel::base::to_ascii_lower(bare(text));
    if (t.size() < 3) return std::nullopt;
    for (const auto& row : SNAPS)
        for (const auto name : row.names)
            if (!name.empty() && name.starts_with(t)) return row.mode;
    return std::nullopt;
}

std::string snap_name(std::uint32_t modes) {
    for (const auto& row : NAMES)
        if (row.mode == modes) return std::string(row.name);
    return "None";
}

std::optional<PendingModifier> from_word(std::string_view word) {
    const std::string w = ostrel::base::to_ascii_lower(bare(word));
    PendingModifier m;
    if (w == "fro" || w == "from") m.kind = ModifierKind::From;
    else if (w == "m2p" || w == "mtp") m.kind = ModifierKind::MidBetween;
    else if (w == "tt") m.kind = ModifierKind::TempTrack;
    else if (w == "tk" || (w.size() >= 3 && std::string_view("tracking").starts_with(w))) m.kind = ModifierKind::Tracking;
    else if (const auto axes = Axes::parse(w)) {
        m.kind = ModifierKind::Filter;
        m.axes = *axes;
    } else if (const auto modes = parse_snap(w)) {
        m.kind = ModifierKind::SnapOverride;
        m.modes = *modes;
    } else {
        return std::nullopt;
    }
    return m;
}

std::vector<snap::SnapHit> snap_candidates(const doc::Drawing& d, const doc::Space& space, std::uint32_t modes,
                                           std::optional<geom::Vec2> base, bool allow_deferred, geom::Vec2 cursor,
                                           double radius) {
    std::vector<snap::SnapHit> out;
    if ((modes & ~HATCH_BIT) == 0 || (modes & SNAPS_OFF) != 0) return out;
    std::vector<std::pair<double, snap::SnapHit>> each;
    for (const auto& row : NAMES) {
        if ((modes & row.mode) == 0) continue;
        const std::uint32_t m = row.mode | (modes & HATCH_BIT);
        if (auto hit = snap::osnap(d, space, m, base, allow_deferred, cursor, radius))
            each.emplace_back(std::hypot(hit->point.x - cursor.x, hit->point.y - cursor.y), *hit);
    }
    std::stable_sort(each.begin(), each.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (auto best = snap::osnap(d, space, modes, base, allow_deferred, cursor, radius)) out.push_back(*best);
    const double tol = radius * 1e-6;
    for (const auto& [dist, hit] : each) {
        const bool dup = std::isfinite(tol) && tol >= 0 && std::any_of(out.begin(), out.end(), [&](const auto& o) {
            return o.mode == hit.mode && std::hypot(o.point.x - hit.point.x, o.point.y - hit.point.y) <= tol;
        });
        if (!dup) out.push_back(hit);
    }
    return out;
}

}  // namespace pointmod
}  // namespace quorvane::engine
