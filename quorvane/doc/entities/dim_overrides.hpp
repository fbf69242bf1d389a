// The per-dimension overrides of dimension-style settings, as a small value of
// our own: the map holds JSON values, and a dimension is included nearly
// everywhere, so the header names the JSON type only by its forward
// declaration. The map is shared between copies and copied before a change
// (copy-on-write), so copying a dimension stays cheap.
#pragma once

#include <expected>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"

namespace quorvane::doc {

// Dimension-style keys or DIMxxx names (any ASCII case) to JSON values, in
// byte order of the key: the form of an entity's overrides and of what
// `dim_overrides` reports.
using OverrideMap = std::map<std::string, nlohmann::json>;

class DimOverrides {
public:
    DimOverrides() = default;
    DimOverrides(OverrideMap map);  // NOLINT: a map of overrides is overrides

    bool empty() const;
    const OverrideMap& map() const;
    operator const OverrideMap&() const { return map(); }  // NOLINT: read wherever a map is read

    // The value of a key, made null when it is new.
    nlohmann::json& operator[](const std::string& key);
    const nlohmann::json& at(const std::string& key) const;
    void insert_or_assign(const std::string& key, nlohmann::json value);

    bool operator==(const DimOverrides& o) const;

private:
    OverrideMap& own();

    std::shared_ptr<OverrideMap> map_;  // null while there is none
};

}  // namespace quorvane::doc

template <>
struct quorvane::record::Codec<quorvane::doc::DimOverrides> {
    static void write(record::Writer& w, const quorvane::doc::DimOverrides& v);
    static nlohmann::json to_value(const quorvane::doc::DimOverrides& v);
    static std::expected<quorvane::doc::DimOverrides, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check& c, const quorvane::doc::DimOverrides& v);
};
