#include "quorvane/doc/entities/dim_overrides.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "quorvane/base/check.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {

DimOverrides::DimOverrides(OverrideMap map) {
    if (!map.empty()) map_ = std::make_shared<OverrideMap>(std::move(map));
}

bool DimOverrides::empty() const { return !map_ || map_->empty(); }

const OverrideMap& DimOverrides::map() const {
    static const OverrideMap none;
    return map_ ? *map_ : none;
}

OverrideMap& DimOverrides::own() {
    if (!map_) {
        map_ = std::make_shared<OverrideMap>();
    } else if (map_.use_count() != 1) {
        map_ = std::make_shared<OverrideMap>(*map_);
    }
    return *map_;
}

nlohmann::json& DimOverrides::operator[](const std::string& key) { return own()[key]; }

const nlohmann::json& DimOverrides::at(const std::string& key) const {
    const auto it = map().find(key);
    QV_CHECK(it != map().end(), "an override that is not there");
    return it->second;
}

void DimOverrides::insert_or_assign(const std::string& key, nlohmann::json value) {
    own().insert_or_assign(key, std::move(value));
}

bool DimOverrides::operator==(const DimOverrides& o) const { return map() == o.map(); }

}  // namespace quorvane::doc

namespace quorvane::record {

using doc::DimOverrides;
using doc::OverrideMap;

void Codec<DimOverrides>::write(Writer& w, const DimOverrides& v) { Codec<OverrideMap>::write(w, v.map()); }

nlohmann::json Codec<DimOverrides>::to_value(const DimOverrides& v) { return Codec<OverrideMap>::to_value(v.map()); }

std::expected<DimOverrides, Error> Codec<DimOverrides>::read(const nlohmann::json& v) {
    auto m = Codec<OverrideMap>::read(v);
    if (!m) return std::unexpected(std::move(m.error()));
    return DimOverrides{std::move(*m)};
}

bool Codec<DimOverrides>::visit(finite::Check& c, const DimOverrides& v) { return Codec<OverrideMap>::visit(c, v.map()); }

}  // namespace quorvane::record
