// Selection sub-modes typed at an object-selection prompt.
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/select/select.hpp"

namespace quorvane::engine::select {
namespace {

struct KeywordRow {
    std::string_view word;
    ModeKind kind;
};
constexpr KeywordRow KEYWORDS[] = {
    {"w", ModeKind::Window},     {"window", ModeKind::Window},     {"c", ModeKind::Crossing},
    {"crossing", ModeKind::Crossing}, {"f", ModeKind::Fence},      {"fence", ModeKind::Fence},
    {"wp", ModeKind::WPolygon},  {"wpolygon", ModeKind::WPolygon}, {"cp", ModeKind::CPolygon},
    {"cpolygon", ModeKind::CPolygon}, {"box", ModeKind::Box},      {"g", ModeKind::Group},
    {"group", ModeKind::Group},
};

std::string first_prompt(ModeKind k) {
    switch (k) {
        case ModeKind::Fence: return "Specify first fence point";
        case ModeKind::WPolygon:
        case ModeKind::CPolygon: return "Specify first polygon point";
        case ModeKind::Group: return "Enter group name";
        default: return "Specify first corner";
    }
}

}  // namespace

std::optional<SelectMode> SelectMode::from_keyword(std::string_view text) {
    const std::string word = ostrel::base::to_ascii_lower(ostrel::base::trim_unicode(text));
    for (const auto& r : KEYWORDS)
        if (r.word == word) return SelectMode{{}, r.kind};
    return std::nullopt;
}

bool SelectMode::push(double x, double y) {
    if (std::isfinite(x) && std::isfinite(y) && points.size() < MODE_POINT_CAP) points.push_back({x, y});
    const bool corners = kind == ModeKind::Window || kind == ModeKind::Crossing || kind == ModeKind::Box;
    return corners && points.size() >= 2;
}

Prompt SelectMode::prompt() const {
    if (points.empty()) {
        if (kind == ModeKind::Group) return Prompt::make(first_prompt(kind), Accept{.text = true, .enter = true});
        return Prompt::make(first_prompt(kind), Accept{.point = true, .enter = true});
    }
    Prompt p = Prompt::make("Specify opposite corner", Accept{.point = true, .enter = true});
    if (kind == ModeKind::Fence) p = Prompt::make("Specify next fence point", Accept{.point = true, .enter = true});
    if (kind == ModeKind::WPolygon || kind == ModeKind::CPolygon)
        p = Prompt::make("Specify endpoint of line", Accept{.point = true, .enter = true});
    if (kind == ModeKind::Fence || kind == ModeKind::WPolygon || kind == ModeKind::CPolygon) p.kw({"Undo"});
    p.base = points.back();
    return p;
}

std::optional<std::vector<doc::Handle>> SelectMode::select_in(const doc::Drawing& d, const doc::Space& space,
                                                              Excluded excluded) const {
    if (points.size() < 2 || kind == ModeKind::Group) return std::nullopt;
    if (kind == ModeKind::Fence) return select_fence_in(d, space, excluded, points);
    if (kind == ModeKind::WPolygon || kind == ModeKind::CPolygon) {
        if (points.size() == 2) return std::nullopt;
        return select_polygon_in(d, space, excluded, points, kind == ModeKind::CPolygon);
    }
    const geom::Vec2 a = points[0];
    geom::Vec2 b = points[1];
    if (std::isnan(b.x)) b.x = a.x;
    if (std::isnan(b.y)) b.y = a.y;
    geom::Bounds2 w;
    w.min = {std::min(a.x, b.x), std::min(a.y, b.y)};
    w.max = {std::max(a.x, b.x), std::max(a.y, b.y)};
    const bool crossing = kind == ModeKind::Crossing || (kind == ModeKind::Box && a.x > b.x);
    return select_window_in(d, space, excluded, w, crossing);
}

}  // namespace quorvane::engine::select
