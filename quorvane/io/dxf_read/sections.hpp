// Entity lists of a DXF file and where their entities land. The ENTITIES
// section and the contents of every block definition are both runs of entity
// records; `parse_entities` turns one run into entities, gathering the records
// that belong to a POLYLINE (its vertices) or an INSERT (its attributes) and
// giving every entity a handle that is unique within the run. Once the
// layouts exist, `place_entities` puts the entities of the ENTITIES section
// into model space or into the paper space of their layout.
//
// Nothing here fails: what cannot be read is dropped, and the records worth
// telling the user about are counted in the caller's skipped count.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/big_pages.hpp"
#include "ostrel/dxf/slices.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/context.hpp"

namespace quorvane::io::dxf_read::document {

// Skipped records by name, in name order.
using Skipped = std::map<std::string, std::uint64_t, std::less<>>;
// Adds n to the count of a name, saturating; adding 0 makes no entry.
void count_skipped(Skipped& counts, std::string_view name, std::uint64_t n);
// One more, saturating.
void bump(std::uint64_t& count);

// A paper-space block name (upper case) to its layout's name.
using LayoutMap = std::map<std::string, std::string, std::less<>>;

// The entities of a run of records as read, with what placement needs to know
// about their records: the owner and the paper-space flag. Records of one owner
// and space come together, so those are kept once per stretch of equal records
// rather than once per entity: a million entities cost their pointers only.
struct EntityRecords {
    struct Run {
        std::size_t end = 0;  // one past the stretch's last entity
        // The owner handle text (group 330 outside application groups): a view
        // of the read's tag list, which outlives placement.
        std::optional<std::string_view> owner;
        bool paper = false;
    };

    // On the heap from the start: the store takes these very allocations, so a
    // large drawing is not copied once more on placement. The list can hold
    // millions: it sits on huge pages.
    ostrel::base::BigVector<std::shared_ptr<const doc::Entity>> entities;
    std::vector<Run> runs;
    // The entities' layer names in order, each stretch of equal names once:
    // placement creates the missing layers from these without visiting every
    // entity once more.
    std::vector<std::string> layers;

    std::size_t size() const { return entities.size(); }
    bool empty() const { return entities.empty(); }
    void push(std::shared_ptr<const doc::Entity> e, std::optional<std::string_view> owner, bool paper);
    void append(EntityRecords&& more);
    // The stretch that holds entity i.
    const Run& run_of(std::size_t i) const;
};

// The drawing's layer names in ASCII lower case: one layer is created for any
// number of entities naming a missing layer in whatever letter case.
class LayerSet {
public:
    static LayerSet of(const doc::Drawing& d);
    // Appends a layer of the name as written unless one is known already.
    void ensure(doc::Drawing& d, std::string_view name);

private:
    std::set<std::string, std::less<>> lower_;
    // Runs of entities share a layer: the name just ensured needs no lookup.
    std::optional<std::string> last_;
};

// The entities of one run of records, in record order. The table-cell budget
// is shared by every run of the file.
EntityRecords parse_entities(std::span<const ostrel::dxf::RecordRef> records, doc::Drawing& d, ReadContext& rx,
                             std::uint64_t& skipped, std::uint64_t& table_budget);

// The entities of a whole section body, the same as `parse_entities` over its
// records, but with the records cut a window at a time: a section of a
// million entities needs no list of a million record views.
EntityRecords parse_entity_section(std::span<const ostrel::dxf::Tag> body, doc::Drawing& d, ReadContext& rx,
                                   std::uint64_t& skipped, std::uint64_t& table_budget);

void place_entities(doc::Drawing& d, EntityRecords records, const ReadContext& rx, const LayoutMap& layouts,
                    std::string_view default_layout);

// The layout an entity belongs to; none for model space.
std::optional<std::string> paper_layout(std::optional<std::string_view> owner, bool paper, const ReadContext& rx,
                                        const LayoutMap& layouts, std::string_view default_layout);

// A block name (upper case) of a paper space: "*PAPER_SPACE" and its numbered kin.
bool is_paper_block(std::string_view upper_name);

// A handle not yet issued, the seed moved past it; none only for a drawing
// whose handle space is used up.
std::optional<doc::Handle> fresh_handle(doc::Drawing& d);

}  // namespace quorvane::io::dxf_read::document
