// Entities of DXF types the model does not interpret.
//
// They are kept as their type name and raw groups so that they are written
// back unchanged. OLE frames are told apart among them: they are measured,
// picked and moved through their kept corner groups.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

struct Unknown {
    std::string dxf_type;
    std::vector<RawTag> tags;  // in file order

    // "OLE2FRAME" in any letter case, not trimmed.
    bool is_ole_frame() const;

    // Refuses tags that could not be written back inside this entity: a group
    // code 0 would start a new record in a DXF file and corrupt it.
    std::optional<record::Error> check_tags() const;

    bool operator==(const Unknown&) const = default;

    static constexpr std::string_view record_name = "Unknown";
    static constexpr auto fields() {
        return record::fields(record::field("dxf_type", &Unknown::dxf_type), record::field("tags", &Unknown::tags));
    }
};

}  // namespace quorvane::doc
