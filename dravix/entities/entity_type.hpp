// The closed set of the codec's 48 entity kinds and the interface every kind
// offers: identity and display properties, type name, bounding box, translation
// and affine transforms. Eleven large kinds are held apart so that the variant
// stays as small as the largest kind held in place. Dispatch on the kind always
// follows the declaration order below.
#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "dravix/entities/apart.hpp"
#include "dravix/entities/curve_kinds.hpp"
#include "dravix/entities/dimension.hpp"
#include "dravix/entities/entity_common.hpp"
#include "dravix/entities/kinds_basic.hpp"
#include "dravix/entities/kinds_pending.hpp"
#include "dravix/entities/mtext_kind.hpp"
#include "dravix/entities/polyline_kinds.hpp"
#include "dravix/entities/spline_kinds.hpp"
#include "dravix/entities/surface.hpp"
#include "dravix/entities/table_entity.hpp"
#include "dravix/types/geometry.hpp"

namespace dravix {

class EntityType {
public:
    using Variant = std::variant<Point, Line, Circle, Arc, Ellipse, Polyline, Polyline2D, Polyline3D, LwPolyline, Text,
                                 Apart<MText>, Spline, Apart<Helix>, Apart<Dimension>, Apart<Hatch>, Solid, Face3D,
                                 Insert, Block, BlockEnd, Ray, XLine, Apart<Viewport>, AttributeDefinition,
                                 AttributeEntity, Leader, Apart<MultiLeader>, MLine, Mesh, RasterImage, Solid3D, Region,
                                 Body, Apart<Surface>, Apart<TableEntity>, Tolerance, PolyfaceMesh, Wipeout, Shape,
                                 Underlay, Seqend, Apart<Ole2Frame>, PolygonMesh, Apart<Light>, SectionSymbol,
                                 ViewBorder, Apart<ExtendedEntity>, UnknownEntity>;
    static constexpr std::size_t KIND_COUNT = std::variant_size_v<Variant>;

    EntityType() = default;
    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    EntityType(T&& value) : v_(std::forward<T>(value)) {}  // NOLINT: implicit on purpose
    template <class T>
        requires(!std::is_constructible_v<Variant, T &&> && std::is_constructible_v<Variant, Apart<std::decay_t<T>>>)
    EntityType(T&& value) : v_(Apart<std::decay_t<T>>(std::forward<T>(value))) {}  // NOLINT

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

    const EntityCommon& common() const;
    EntityCommon& common_mut();

    // The interface's property operations.
    Handle handle() const { return common().handle; }
    void set_handle(Handle h) { common_mut().handle = h; }
    std::string_view layer() const { return common().layer; }
    void set_layer(std::string layer) { common_mut().layer = std::move(layer); }
    Color color() const { return common().color; }
    void set_color(Color c) { common_mut().color = c; }
    LineWeight line_weight() const { return common().line_weight; }
    void set_line_weight(LineWeight w) { common_mut().line_weight = w; }
    Transparency transparency() const { return common().transparency; }
    void set_transparency(Transparency t) { common_mut().transparency = t; }
    // Attributes are also invisible when their attribute flags say so.
    bool is_invisible() const;
    void set_invisible(bool v) { common_mut().invisible = v; }

    // The kind's type name ("POLYLINE" for the whole polyline family).
    std::string_view entity_type() const;

    // The world box of the kinds whose geometry is modelled; none for the others.
    std::optional<BoundingBox3D> bounding_box() const;
    // Moves the kind's own geometry by a world displacement; the common data stay.
    void translate(const Vector3& d);

    bool operator==(const EntityType&) const = default;

private:
    Variant v_;
};

}  // namespace dravix
