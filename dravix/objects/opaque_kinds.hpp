// Object kinds whose payloads the object readers of the DWG and DXF formats fill
// field by field: the associative network, dynamic-block elements, class objects
// and fields, data objects, materials, geographic data, object context data and
// DGN line styles. Until a reader models a kind's fields, its payload is kept as
// its kind number, the handles it holds (in the order its handle visitor hands
// them out: the kind's own handles after the common ones) and its other bytes as
// read. The document needs no more of them than their handles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dravix/objects/object_base.hpp"
#include "dravix/objects/table_style.hpp"

namespace dravix {

struct OpaqueKindData {
    std::uint16_t kind = 0;
    std::vector<Handle> handles;
    std::vector<std::uint8_t> bytes;
    bool operator==(const OpaqueKindData&) const = default;
};

struct AssociativeObject : ObjectBaseX {
    std::string record_name, class_name = "AcDbObject";
    OpaqueKindData data;
    std::uint8_t trailing_byte = 0;
    bool operator==(const AssociativeObject&) const = default;
};

struct DynamicBlockObject : ObjectBaseX {
    std::string record_name, class_name;
    OpaqueKindData data;
    bool operator==(const DynamicBlockObject&) const = default;
};

struct BlockVisibilityParameter : ObjectBase {
    OpaqueKindData data;
    bool operator==(const BlockVisibilityParameter&) const = default;
};

struct ClassObject : ObjectBaseX {
    OpaqueKindData data;
    bool operator==(const ClassObject&) const = default;
};

struct Field : ObjectBase {
    OpaqueKindData data;
    bool operator==(const Field&) const = default;
};

struct FieldList : ObjectBase {
    std::vector<Handle> fields;
    bool unknown_flag = false;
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

struct Material : ObjectBaseX {
    std::string name, description;
    OpaqueKindData data;
    bool operator==(const Material&) const = default;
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
