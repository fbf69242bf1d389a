#include "quorvane/io/dxf_entity_groups.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_read/hatch.hpp"
#include "quorvane/io/dxf_shared/mtext_groups.hpp"
#include "quorvane/io/dxf_write/entity.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_groups {

using ostrel::dxf::Tag;
namespace mtext_groups = dxf_shared::mtext_groups;

namespace {

// Handles invented for a single entity start this far above the seed, so that
// they do not meet the handles the drawing hands out next.
constexpr std::uint64_t kHandleGap = 4096;
constexpr std::uint64_t kMinSeed = 256;

std::uint64_t first_free(std::uint64_t seed) {
    const std::uint64_t base = std::max(seed, kMinSeed);
    if (base > std::numeric_limits<std::uint64_t>::max() - kHandleGap) return std::numeric_limits<std::uint64_t>::max();
    return base + kHandleGap;
}

bool in_paper_space(const doc::Drawing& drawing, const doc::Entity& e) {
    const std::optional<doc::Space> space = drawing.space_of(e.handle);
    return space && !space->is_model();
}

}  // namespace

EntityGroups entity_groups(const doc::Drawing& drawing, const doc::Entity& e) {
    dxf_write::TagWriter w;
    w.handles = HandleIssuer{first_free(drawing.handle_seed)};
    dxf_write::ctx::WriteContext c;
    c.single_entity = true;
    dxf_write::entity::entity(w, drawing, e, "0", in_paper_space(drawing, e), c);

    EntityGroups out;
    const std::span<const Tag> tags = w.tags.tags();
    if (tags.empty()) return out;
    std::size_t k = 1;
    if (tags.front().code == 0) out.type = tags.front().str();
    std::vector<Tag> groups;
    for (; k < tags.size() && tags[k].code != 0; ++k) {
        if (tags[k].code != 330) groups.push_back(tags[k]);
    }
    ostrel::base::TextArena store;
    mtext_groups::map_text_groups(out.type, groups, store, mtext_groups::decode_line);
    dxf_write::entity::append(out.groups, groups);
    return out;
}

std::optional<dxf_read::entities::EntityParts> entity_from_groups(std::string_view type, std::span<const ostrel::dxf::Tag> groups) {
    std::vector<Tag> copy(groups.begin(), groups.end());
    ostrel::base::TextArena store;
    mtext_groups::map_text_groups(type, copy, store, mtext_groups::encode_line);
    std::uint64_t table_budget = 4'000'000;
    dxf_read::hatch::HatchBudget hatch_budget{16'000'000, 0};
    return dxf_read::entities::entity_with_table_budget(ostrel::base::to_ascii_upper(type), copy, table_budget, hatch_budget);
}

}  // namespace quorvane::io::dxf_groups
