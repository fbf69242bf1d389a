#include "quorvane/doc/entities/array.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "quorvane/doc/names.hpp"

namespace quorvane::doc {

namespace {

// Items along the row (columns or polar items) and rows of the grid.
std::pair<std::uint64_t, std::uint64_t> grid(const ArrayKind& k) {
    if (const auto* r = std::get_if<RectArray>(&k)) return {r->cols, r->rows};
    const auto& p = std::get<PolarArray>(k);
    return {p.items, p.rows};
}

bool finite_kind(const ArrayKind& k) {
    if (const auto* r = std::get_if<RectArray>(&k))
        return std::isfinite(r->col_spacing) && std::isfinite(r->row_spacing) && std::isfinite(r->axis_angle) &&
               std::isfinite(r->row_elevation);
    const auto& p = std::get<PolarArray>(k);
    return std::isfinite(p.center.x) && std::isfinite(p.center.y) && std::isfinite(p.fill) &&
           std::isfinite(p.row_spacing) && std::isfinite(p.row_elevation);
}

std::uint64_t saturating_product(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t ab = 0, abc = 0;
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc))
        return std::numeric_limits<std::uint64_t>::max();
    return abc;
}

bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

}  // namespace

bool ArrayParams::is_valid() const {
    const auto [n, rows] = grid(kind);
    if (n == 0 || rows == 0 || levels == 0) return false;
    return saturating_product(n, rows, levels) <= MAX_ITEMS && !blank(source) && finite_kind(kind) &&
           std::isfinite(level_spacing) && replaced.size() <= MAX_ITEMS;
}

std::optional<std::vector<ArrayPlace>> ArrayParams::items() const {
    if (!is_valid()) return std::nullopt;
    const auto [n, rows] = grid(kind);
    std::vector<ArrayPlace> out;
    out.reserve(static_cast<std::size_t>(n * rows * levels));
    for (std::uint32_t l = 0; l < levels; ++l)
        for (std::uint64_t j = 0; j < rows; ++j)
            for (std::uint64_t i = 0; i < n; ++i)
                out.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), l});
    return out;
}

bool ArrayParams::sync_names(std::span<const Entity* const> entities) {
    const auto [n, rows] = grid(kind);
    const std::uint64_t places = saturating_product(n, rows, levels);
    if (entities.size() != places) return false;
    const auto list = items();
    if (!list) return false;
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
    std::map<Key, std::size_t> index;
    for (std::size_t k = 0; k < replaced.size(); ++k) index[{replaced[k].i, replaced[k].j, replaced[k].level}] = k;
    std::optional<std::string> common;
    const std::size_t count = std::min<std::size_t>(entities.size(), list->size());
    for (std::size_t k = 0; k < count; ++k) {
        const auto* ref = entities[k] ? doc::kind_if<doc::Insert>(entities[k]->kind) : nullptr;
        if (ref == nullptr) return false;
        const ArrayPlace& p = (*list)[k];
        if (auto it = index.find({p.i, p.j, p.level}); it != index.end()) {
            replaced[it->second].block = ref->block;
        } else if (!common) {
            common = ref->block;
        } else if (!names_equal(*common, ref->block)) {
            return false;
        }
    }
    if (common) source = *common;
    return true;
}

bool ArrayParams::sync_names(const EntityStore& block) {
    const auto [n, rows] = grid(kind);
    const std::uint64_t places = saturating_product(n, rows, levels);
    std::vector<const Entity*> taken;
    for (auto it = block.begin(); it != block.end() && taken.size() <= places && taken.size() <= MAX_ITEMS; ++it)
        taken.push_back(&*it);
    return sync_names(taken);
}

}  // namespace quorvane::doc
