// Fixtures for the entity writer tests: write one entity, look at its tags as
// (code, text) pairs, and read the written text back through the entity
// record readers, the way a file written and opened again would be.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ostrel/dxf/slices.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/entities.hpp"
#include "quorvane/io/dxf_read/extras.hpp"
#include "quorvane/io/dxf_read/polyline.hpp"
#include "quorvane/io/dxf_write/entity.hpp"
#include "quorvane/io/tests/ext_tags.hpp"
#include "quorvane/io/tests/read_tags.hpp"

namespace quorvane::io::write_entity_test {

using dxf_write::TagWriter;
using ext_test::Pairs;
using ext_test::pairs_of;

inline doc::Entity make(std::uint64_t handle, doc::EntityKind kind, doc::Common common = {}) {
    return doc::Entity{doc::Handle(handle), std::move(common), std::move(kind)};
}

// The writer after one entity, its handles issued from 0x1000 on.
struct Written {
    TagWriter w;
    Pairs pairs() const { return pairs_of(w.tags); }
};

inline std::unique_ptr<Written> write(const doc::Entity& e, const dxf_write::ctx::WriteContext& c = {}, bool paper = false,
                                      const doc::Drawing& d = doc::Drawing::bare()) {
    auto out = std::make_unique<Written>();
    out->w.handles = HandleIssuer{0x1000};
    dxf_write::entity::entity(out->w, d, e, "1F", paper, c);
    return out;
}

// The pairs of the record starting at `index` in `all`, its group 0 included.
inline Pairs record_at(const Pairs& all, std::size_t index) {
    Pairs out;
    std::size_t seen = 0;
    for (const auto& p : all) {
        if (p.first == 0) ++seen;
        if (seen == index + 1) out.push_back(p);
        if (seen > index + 1) break;
    }
    return out;
}

// The groups of one code in a record, as texts.
inline std::vector<std::string> values(const Pairs& rec, int code) {
    std::vector<std::string> out;
    for (const auto& [c, v] : rec) {
        if (c == code) out.push_back(v);
    }
    return out;
}

inline std::vector<std::string> record_names(const Pairs& all) { return values(all, 0); }

// The written entity read back as the whole-file reader would: the first
// record with the records that belong to it.
inline std::optional<doc::Entity> read_back(const doc::Entity& e, const dxf_write::ctx::WriteContext& c = {},
                                            const doc::Drawing& d = doc::Drawing::bare()) {
    const auto written = write(e, c, false, d);
    const read_test::Rec rec = read_test::parse(written->pairs());
    const std::vector<ostrel::dxf::RecordRef> records = rec.records();
    if (records.empty()) return std::nullopt;
    const auto& first = records.front();
    std::size_t next = 1;
    doc::Entity out;
    out.handle = doc::Handle::parse_hex(dxf_read::RecordView(first.tags).s(5).value_or("0")).value_or(doc::Handle{});
    if (first.name == "POLYLINE") {
        auto p = dxf_read::entities::polyline_entity(records, next, dxf_read::RecordView(first.tags));
        if (!p) return std::nullopt;
        out.common = p->common;
        out.kind = p->kind;
        return out;
    }
    std::uint64_t table_budget = 4'000'000;
    dxf_read::hatch::HatchBudget hatch_budget;
    auto parts = dxf_read::entities::entity_with_table_budget(first.name, first.tags, table_budget, hatch_budget);
    if (!parts) return std::nullopt;
    out.common = parts->first;
    out.kind = parts->second;
    if (auto* ins = doc::kind_if<doc::Insert>(out.kind)) {
        ins->attribs = dxf_read::entities::insert_attribs(records, next, out.common.layer);
    }
    return out;
}

// JSON values equal up to a relative difference of 1e-9 in numbers, which
// the degree conversions and the shortest text form of reals may leave.
inline bool near(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t k = 0; k < a.size(); ++k)
            if (!near(a[k], b[k])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !near(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

inline void expect_same(const doc::Entity& want, const std::optional<doc::Entity>& got, const std::string& what) {
    ASSERT_TRUE(got) << what;
    EXPECT_EQ(got->handle, want.handle) << what;
    const nlohmann::json wk = record::to_value(want.kind), gk = record::to_value(got->kind);
    EXPECT_TRUE(near(wk, gk)) << what << "\nwant " << wk.dump() << "\ngot  " << gk.dump();
    const nlohmann::json wc = record::to_value(want.common), gc = record::to_value(got->common);
    EXPECT_TRUE(near(wc, gc)) << what << "\nwant " << wc.dump() << "\ngot  " << gc.dump();
}

}  // namespace quorvane::io::write_entity_test
