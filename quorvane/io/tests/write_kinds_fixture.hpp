// Shared pieces of the kind-writer tests: writing one entity into a fresh
// writer, looking at its groups, and reading the record back through the
// entity record reader.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/io/dxf_read/entities.hpp"
#include "quorvane/io/dxf_write/entity_kinds.hpp"
#include "quorvane/io/tests/ext_tags.hpp"
#include "quorvane/io/tests/read_tags.hpp"

namespace quorvane::io::kinds_test {

using dxf_write::TagWriter;
using ext_test::Pairs;

using Writer = void (*)(TagWriter&, const doc::Drawing&, const doc::Entity&, std::string_view, bool,
                        const dxf_write::ctx::WriteContext&);

inline doc::Entity make(std::uint64_t handle, doc::EntityKind kind) {
    return doc::Entity{doc::Handle{handle}, doc::Common{}, std::move(kind)};
}

inline Pairs written(Writer fn, const doc::Entity& e, const doc::Drawing& d = doc::Drawing::bare(),
                     const dxf_write::ctx::WriteContext& c = {}, TagWriter* writer = nullptr) {
    TagWriter local;
    TagWriter& w = writer != nullptr ? *writer : local;
    const std::size_t from = w.tags.tags().size();
    fn(w, d, e, "1F", false, c);
    return ext_test::pairs_of(w.tags.tags().subspan(from));
}

// The texts of every group `code`, in order.
inline std::vector<std::string> values(const Pairs& p, int code) {
    std::vector<std::string> out;
    for (const auto& [k, v] : p) {
        if (k == code) out.push_back(v);
    }
    return out;
}

inline std::optional<std::string> value(const Pairs& p, int code) {
    const auto all = values(p, code);
    if (all.empty()) return std::nullopt;
    return all.front();
}

// The record read back as the ASCII reader would see it.
inline std::optional<dxf_read::entities::EntityParts> read_back(const Pairs& p) {
    if (p.empty()) return std::nullopt;
    const auto rec = read_test::parse(p);
    std::uint64_t table_budget = 4'000'000;
    dxf_read::hatch::HatchBudget hb;
    return dxf_read::entities::entity_with_table_budget(p.front().second, rec.tags(), table_budget, hb);
}

template <class K>
std::optional<K> read_kind(const Pairs& p) {
    const auto parts = read_back(p);
    if (!parts) return std::nullopt;
    const K* k = doc::kind_if<K>(parts->second);
    if (k == nullptr) return std::nullopt;
    return *k;
}

// The number of records (groups 0) in a written run.
inline std::size_t records(const Pairs& p) { return values(p, 0).size(); }

}  // namespace quorvane::io::kinds_test
