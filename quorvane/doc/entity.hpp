// Entities: one drawable object of a drawing.
//
// An entity binds its handle, the properties every entity has and exactly one
// kind with that kind's own data. Kinds the model does not interpret are kept
// as their DXF type name and raw groups, so that they are written back.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"
#include "quorvane/doc/common.hpp"
#include "quorvane/doc/curves.hpp"
#include "quorvane/doc/dimension.hpp"
#include "quorvane/doc/handle.hpp"
#include "quorvane/doc/image.hpp"
#include "quorvane/doc/insert.hpp"
#include "quorvane/doc/table.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/geom/spline.hpp"

namespace quorvane::doc {

// An entity of a DXF type the model does not know.
struct Unknown {
    std::string dxf_type;
    std::vector<RawTag> tags;  // in file order

    // "OLE2FRAME" in any letter case, not trimmed.
    bool is_ole_frame() const;

    bool operator==(const Unknown&) const = default;

    static constexpr std::string_view record_name = "Unknown";
    static constexpr auto fields() {
        return record::fields(record::field("dxf_type", &Unknown::dxf_type),
                              record::field("tags", &Unknown::tags));
    }
};

// The closed set of entity kinds, in declaration order. It is a std::variant,
// so std::get_if, std::holds_alternative and std::visit work on it directly.
using EntityKindBase = std::variant<Line, geom::Spline, Insert, Dimension, Image, Table, Unknown>;

class EntityKind : public EntityKindBase {
public:
    using EntityKindBase::EntityKindBase;
    using EntityKindBase::operator=;

    // The display name shown in listings and matched by selection by type.
    std::string_view type_name() const;
    // The lower-camel tag of the JSON form ("line", "spline", ...).
    std::string_view tag() const;

    // Applies an affine map of the drawing plane to the kind's geometry.
    void transform(const geom::Mat3& m);

    bool operator==(const EntityKind& o) const {
        return static_cast<const EntityKindBase&>(*this) == static_cast<const EntityKindBase&>(o);
    }
};

struct Entity {
    Handle handle;
    Common common;
    EntityKind kind;

    bool operator==(const Entity&) const = default;
};

}  // namespace quorvane::doc

// Internally tagged: "type" with the kind's tag first, then the keys of the
// kind's own record. The reader hands every other key to that record's reader,
// which skips the keys it does not know.
template <>
struct quorvane::record::Codec<quorvane::doc::EntityKind> {
    static void write(record::Writer& w, const quorvane::doc::EntityKind& v);
    static nlohmann::json to_value(const quorvane::doc::EntityKind& v);
    static std::expected<quorvane::doc::EntityKind, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check& c, const quorvane::doc::EntityKind& v);
};
