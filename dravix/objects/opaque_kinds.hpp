// Object kinds whose payloads the object readers of the DWG and DXF formats fill
// field by field: the associative network, dynamic-block elements, class objects
// and fields, data objects, materials, geographic data, object context data and
// DGN line styles. Until a reader models a kind's fields, its payload is kept as
// its kind number, the handles it holds (in the order its handle visitor hands
// them out: the kind's own handles after the common ones) and its other bytes as
// read. The document needs no more of them than their handles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dravix/objects/object_base.hpp"
#include "dravix/objects/solid_history.hpp"
#include "dravix/objects/table_style.hpp"

namespace dravix {

struct OpaqueKindData {
    std::uint16_t kind = 0;
    std::vector<Handle> handles;
    std::vector<std::uint8_t> bytes;
    bool operator==(const OpaqueKindData&) const = default;
};

// Hands every handle of an object to the visitor by reference: the owner, the
// reactors and extension dictionary (when the kind has one), then the kind's own.
using HandleVisitor = std::function<void(Handle&)>;
void visit_common_handles(ObjectBase& o, const HandleVisitor& v);
void visit_common_handles(ObjectBaseX& o, const HandleVisitor& v);
void visit_opaque_handles(OpaqueKindData& d, const HandleVisitor& v);

struct AssociativeObject : ObjectBaseX {
    std::string record_name, class_name = "AcDbObject";
    OpaqueKindData data;
    std::uint8_t trailing_byte = 0;
    void visit_handles_mut(const HandleVisitor& v) {
        visit_common_handles(*this, v);
        visit_opaque_handles(data, v);
    }
    bool operator==(const AssociativeObject&) const = default;
};

// The payload of a dynamic-block object. The solid-history kinds are modelled;
// every other kind keeps its kind number (0 to 54) and handles as read.
using DynamicBlockData = std::variant<OpaqueKindData, BlockEvaluationGraph, SolidHistory, SolidHistoryOperation>;
inline constexpr std::uint16_t EVALUATION_GRAPH_KIND = 55, SOLID_HISTORY_KIND = 56, SOLID_HISTORY_OPERATION_KIND = 57;
std::uint16_t dynamic_block_kind(const DynamicBlockData& d);

struct DynamicBlockObject : ObjectBaseX {
    std::string record_name, class_name;
    DynamicBlockData data;

    static DynamicBlockObject make(std::string record_name, std::string class_name);
    void visit_handles_mut(const HandleVisitor& v);
    bool operator==(const DynamicBlockObject&) const = default;
};

struct BlockVisibilityParameter : ObjectBase {
    OpaqueKindData data;
    void visit_handles_mut(const HandleVisitor& v) {
        visit_common_handles(*this, v);
        visit_opaque_handles(data, v);
    }
    bool operator==(const BlockVisibilityParameter&) const = default;
};

struct ClassObject : ObjectBaseX {
    OpaqueKindData data;
    void visit_handles_mut(const HandleVisitor& v) {
        visit_common_handles(*this, v);
        visit_opaque_handles(data, v);
    }
    bool operator==(const ClassObject&) const = default;
};

struct Field : ObjectBase {
    OpaqueKindData data;
    void visit_handles_mut(const HandleVisitor& v) {
        visit_common_handles(*this, v);
        visit_opaque_handles(data, v);
    }
    bool operator==(const Field&) const = default;
};

struct FieldList : ObjectBase {
    std::vector<Handle> fields;
    bool unknown_flag = false;
    void visit_handles_mut(const HandleVisitor& v) {
        visit_common_handles(*this, v);
        for (auto& h : fields) v(h);
    }
    bool operator==(const FieldList&) const = default;
};

// A data object; the CELLSTYLEMAP kind holds the cell styles of a table style.
struct DataObject : ObjectBaseX {
    enum Kind : std::uint16_t {
        BreakPointRef, BreakData, CellStyleMap, AcdsRecord, AcdsSchema, IdBuffer, Index, LayerIndex, ObjectPtr,
        PartialViewingFilter, TableGeometry, Other1, Other2,
    };
    OpaqueKindData data;
    std::vector<NamedTableCellStyle> cell_styles;  // CellStyleMap only
    bool operator==(const DataObject&) const = default;
};

struct MaterialColor {
    std::uint8_t method = 0;
    double factor = 1.0;
    std::int32_t value = 0;
    bool operator==(const MaterialColor&) const = default;
};

// A procedural or file texture of one material map channel; kind 0 is the
// two-colour procedural (checker) kind.
struct MaterialTexture {
    std::int16_t kind = 0;
    MaterialColor color1, color2;
    std::uint8_t value_kind = 255;
    bool flag = false;
    bool operator==(const MaterialTexture&) const = default;
};

// Map channels in the order diffuse, specular, reflection, opacity, bump,
// refraction, normal.
inline constexpr const char* MATERIAL_CHANNELS[7] = {"DIFFUSE", "SPECULAR", "REFLECTION", "OPACITY",
                                                     "BUMP",    "REFRACTION", "NORMAL"};

// One map channel of a material: a file or a texture, blended and placed by a
// 4 x 4 transform (row by row), then four setting bytes.
struct MaterialMap {
    std::string file_name;
    std::optional<MaterialTexture> texture;
    double blend_factor = 1.0;
    std::array<double, 16> transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<std::uint8_t, 4> settings = {2, 1, 1, 0};
    bool operator==(const MaterialMap&) const = default;
};

struct Material : ObjectBaseX {
    std::string name, description;
    std::array<MaterialMap, 7> maps{};
    double color_bleed_scale = 1.0, indirect_bump_scale = 1.0, reflectance_scale = 1.0, transmittance_scale = 1.0;
    double luminance = 0;
    double normal_map_strength = 1.0;
    std::int16_t luminance_mode = 0, normal_map_method = 0, global_illumination = 0, final_gather = 0;
    bool two_sided = false, anonymous = false;
    std::uint8_t advanced_read = 0;
    OpaqueKindData data;
    bool operator==(const Material&) const = default;

    // Whether any advanced value differs from its default, so that the material
    // needs its "ADVMATERIAL" xrecord; a value that is not a number counts as changed.
    bool has_advanced_data() const;
};

struct GeoData : ObjectBaseX {
    OpaqueKindData data;
    bool operator==(const GeoData&) const = default;
};

struct ObjectContextData : ObjectBaseX {
    OpaqueKindData data;  // kind: the context kind, in the order of the DXF names
    bool operator==(const ObjectContextData&) const = default;
};

struct DgnLineStyleObject : ObjectBaseX {
    std::string dxf_name;
    OpaqueKindData data;
    bool operator==(const DgnLineStyleObject&) const = default;
};


}  // namespace dravix
