#include "quorvane/io/dxf_write/single.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/hatch.hpp"
#include "quorvane/io/dxf_read/mtext_dxf.hpp"
#include "quorvane/io/dxf_write/entity.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write {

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
    W w;
    w.next = first_free(drawing.handle_seed);
    ctx::Ctx c;
    c.single_entity = true;
    entity::entity(w, drawing, e, "0", in_paper_space(drawing, e), c);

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
    dxf_read::mtext_dxf::map_text_groups(out.type, groups, store, dxf_read::mtext_dxf::decode_line);
    entity::append(out.groups, groups);
    return out;
}

}  // namespace quorvane::io::dxf_write

namespace quorvane::io::dxf_read {

std::optional<entities::EntityParts> entity_from_groups(std::string_view type, std::span<const ostrel::dxf::Tag> groups) {
    std::vector<Tag> copy(groups.begin(), groups.end());
    ostrel::base::TextArena store;
    mtext_dxf::map_text_groups(type, copy, store, mtext_dxf::encode_line);
    std::uint64_t table_budget = 4'000'000;
    hatch::HatchBudget hatch_budget{16'000'000, 0};
    return entities::entity_with_table_budget(ostrel::base::to_ascii_upper(type), copy, table_budget, hatch_budget);
}

}  // namespace quorvane::io::dxf_read
