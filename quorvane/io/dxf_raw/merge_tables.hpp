// The lookup tables the merge of kept records builds from the drawing and the
// written stream before it decides anything. Each lives for one merge.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_raw/extras_out.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/placement.hpp"
#include "quorvane/io/dxf_raw/records.hpp"
#include "quorvane/io/dxf_raw/reinsert.hpp"

namespace quorvane::io::dxf_raw {

// Every entity of the drawing: model space, each layout's paper space in stored
// order, then each block definition in name order; draw order within a space.
void for_each_entity(const doc::Drawing& drawing, const std::function<void(const doc::Entity&)>& visit);

// Identity -> written handle. When written records share an identity the
// first in written order keeps it, so the same drawing is always written the
// same way.
Names invert(const Identities& ids, std::span<const Rec> recs, std::span<const ostrel::dxf::Tag> stream);

// The number each class has in the written CLASSES section: the writer's
// classes first, then the kept classes the writer lacks; 500 for the first.
ClassNumbers number_classes(std::span<const Rec> recs, std::span<const ostrel::dxf::Tag> stream,
                            const doc::Foreign& store, const std::unordered_set<std::string>& written_class_names);

// A handle -> the kept objects that name it with group 360, first seen first.
std::unordered_map<std::string, std::vector<std::string>> hard_owners(const doc::Foreign& store);

// Each kept object's owner (group 330 of its head), or none.
std::unordered_map<std::string, std::optional<std::string>> object_owners(const doc::Foreign& store);

// Kept extension dictionaries of written records: those to attach to a record
// that has none, and those to join into the dictionary a written table record
// already has (kept handle -> written handle).
struct WrittenXdicts {
    std::unordered_set<std::string> to_attach;
    std::map<std::string, std::string> joined;
};
WrittenXdicts written_xdicts(std::span<const Rec> recs, std::span<const ostrel::dxf::Tag> stream,
                             const doc::Foreign& store, const EntityXdata& own, const Insertions& insertions);

}  // namespace quorvane::io::dxf_raw
