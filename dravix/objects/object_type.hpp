// The closed set of non-graphical object kinds a codec document holds, one value
// per object keyed by its handle. The writers and visitors match on the kinds in
// the declaration order below.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "dravix/entities/apart.hpp"
#include "dravix/entities/table_entity.hpp"
#include "dravix/objects/dictionary.hpp"
#include "dravix/objects/opaque_kinds.hpp"
#include "dravix/objects/small_objects.hpp"
#include "dravix/objects/table_style.hpp"
#include "dravix/objects/visual_style.hpp"

namespace dravix {

// The table entity's record carried as a TABLECONTENT object; handle and owner
// are the object's own.
struct TableContent : ObjectBase {
    Apart<TableEntity> table;
    bool operator==(const TableContent&) const = default;
};

class ObjectType {
public:
    using Variant = std::variant<Dictionary, Layout, XRecord, Group, MLineStyle, ImageDefinition, UnderlayDefinition,
                                 PlotSettings, MultiLeaderStyle, Apart<TableStyle>, TableContent, Scale,
                                 ObjectContextData, SortEntitiesTable, DictionaryVariable, Apart<VisualStyle>,
                                 Material, ImageDefinitionReactor, GeoData, SpatialFilter, RasterVariables, BookColor,
                                 PlaceHolder, DictionaryWithDefault, WipeoutVariables, BlockVisibilityParameter,
                                 DynamicBlockObject, AssociativeObject, ClassObject, DataObject, Field, FieldList,
                                 RegisteredClassObject, DgnLineStyleObject, ProxyObject, UnknownObject>;
    static constexpr std::size_t KIND_COUNT = std::variant_size_v<Variant>;

    ObjectType() = default;
    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    ObjectType(T&& value) : v_(std::forward<T>(value)) {}  // NOLINT: implicit on purpose

    std::size_t tag() const { return v_.index(); }
    Variant& variant() { return v_; }
    const Variant& variant() const { return v_; }

    template <class T>
    T* get() {
        return get_kind<T>(v_);
    }
    template <class T>
    const T* get() const {
        return get_kind<T>(const_cast<Variant&>(v_));
    }

    Handle handle() const;
    Handle owner() const;
    void set_handle(Handle h);
    void set_owner(Handle h);
    std::vector<Handle>* reactors();
    const std::vector<Handle>* reactors() const;
    // The kind's own extension-dictionary field, or null for kinds whose
    // extension dictionary the document keeps.
    std::optional<Handle>* extension_dictionary();
    const std::optional<Handle>* extension_dictionary() const;

    // The name the object is written under in the OBJECTS section (empty for the
    // kinds whose name comes from data this model keeps opaque).
    std::string_view dxf_name() const;

    bool operator==(const ObjectType&) const = default;

private:
    Variant v_;
};

}  // namespace dravix
