// Entity kind records. Each kind's record starts with the common entity data;
// the fields after it are the kind's own. Kinds are grouped in a few headers by
// family; this one holds the kinds whose fields the document itself reads or that
// carry no geometry of their own yet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dravix/entities/entity_common.hpp"
#include "dravix/entities/hatch_pattern.hpp"
#include "dravix/entities/text_kinds.hpp"
#include "dravix/objects/proxy_payload.hpp"
#include "dravix/types/geometry.hpp"

namespace dravix {

// Kinds without data beyond the common part (end markers and records the codec
// does not model).
struct BlockEnd {
    EntityCommon common;
    bool operator==(const BlockEnd&) const = default;
};
struct Seqend {
    EntityCommon common;
    BoundingBox3D bounding_box() const { return {}; }
    bool operator==(const Seqend&) const = default;
};
struct UnknownEntity {
    EntityCommon common;
    std::string dxf_name;
    bool operator==(const UnknownEntity&) const = default;
};

struct Block {
    EntityCommon common;
    std::string name;
    Vector3 base_point{};
    std::string xref_path, description;
    std::int16_t flags = 0;
    bool operator==(const Block&) const = default;
};

struct Insert {
    EntityCommon common;
    std::string block_name;
    Handle block_record{};
    Vector3 insertion_point{};
    Vector3 scale{1, 1, 1};
    double rotation = 0;
    Vector3 normal{0, 0, 1};
    std::uint16_t column_count = 1, row_count = 1;
    double column_spacing = 0, row_spacing = 0;
    bool is_multiple = false;
    std::vector<AttributeEntity> attributes;
    std::optional<Handle> view_rep_reference;  // a view-representation block reference
    bool operator==(const Insert&) const = default;
};

struct RasterImage {
    EntityCommon common;
    std::optional<Handle> image_definition;
    std::optional<Handle> image_definition_reactor;
    std::string file_name;
    Vector3 insertion_point{}, u_vector{1, 0, 0}, v_vector{0, 1, 0};
    double width = 0, height = 0;
    bool operator==(const RasterImage&) const = default;
};

struct Underlay {
    enum Kind : std::uint8_t { Pdf = 0, Dwf = 1, Dgn = 2 };
    EntityCommon common;
    std::uint8_t kind = Pdf;
    Handle definition{};
    Vector3 position{}, scale{1, 1, 1}, normal{0, 0, 1};
    double rotation = 0;
    bool operator==(const Underlay&) const = default;
};

struct SectionSymbol {
    EntityCommon common;
    std::optional<Handle> reference_340, reference_330;
    bool operator==(const SectionSymbol&) const = default;
};

struct ViewBorder {
    EntityCommon common;
    std::optional<Handle> reference_330, reference_340;
    bool operator==(const ViewBorder&) const = default;
};

struct Hatch {
    EntityCommon common;
    std::string pattern_name;
    bool solid_fill = false;
    double elevation = 0;
    Vector3 normal{0, 0, 1};
    std::vector<HatchPatternLine> pattern_lines;

    std::optional<std::pair<double, double>> stored_pattern_origin() const {
        return dravix::stored_pattern_origin(common.extended_data);
    }
    bool record_pattern_origin(double x, double y) { return dravix::record_pattern_origin(common.extended_data, x, y); }
    bool set_pattern_origin(double x, double y) {
        return dravix::set_pattern_origin(common.extended_data, pattern_lines, x, y);
    }
    bool operator==(const Hatch&) const = default;
};

// The solid-modeler kinds: modeler data and the solid-history handle.
struct ModelerData {
    std::vector<std::uint8_t> sat;
    bool operator==(const ModelerData&) const = default;
};
struct Solid3D {
    EntityCommon common;
    ModelerData data;
    std::optional<Handle> history;
    bool operator==(const Solid3D&) const = default;
};
struct Region {
    EntityCommon common;
    ModelerData data;
    std::optional<Handle> history;
    bool operator==(const Region&) const = default;
};
struct Body {
    EntityCommon common;
    ModelerData data;
    std::optional<Handle> history;
    bool operator==(const Body&) const = default;
};

}  // namespace dravix
