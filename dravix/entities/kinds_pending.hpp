// Entity kinds whose own fields the kind files fill in; until then each record
// holds the common entity data, so that the document can store, find, copy and
// change entities of every kind.
#pragma once

#include <cstdint>
#include <optional>

#include "dravix/entities/entity_common.hpp"

namespace dravix {

struct Solid {
    EntityCommon common;
    bool operator==(const Solid&) const = default;
};

struct Face3D {
    EntityCommon common;
    bool operator==(const Face3D&) const = default;
};

struct Viewport {
    EntityCommon common;
    bool operator==(const Viewport&) const = default;
};

struct Leader {
    EntityCommon common;
    bool operator==(const Leader&) const = default;
};

struct MultiLeader {
    EntityCommon common;
    bool operator==(const MultiLeader&) const = default;
};

struct MLine {
    EntityCommon common;
    bool operator==(const MLine&) const = default;
};

struct Mesh {
    EntityCommon common;
    bool operator==(const Mesh&) const = default;
};

struct PolyfaceMesh {
    EntityCommon common;
    bool operator==(const PolyfaceMesh&) const = default;
};

struct Wipeout {
    EntityCommon common;
    bool operator==(const Wipeout&) const = default;
};

struct Ole2Frame {
    EntityCommon common;
    bool operator==(const Ole2Frame&) const = default;
};

struct PolygonMesh {
    EntityCommon common;
    bool operator==(const PolygonMesh&) const = default;
};

struct Light {
    EntityCommon common;
    bool operator==(const Light&) const = default;
};

struct ExtendedEntity {
    EntityCommon common;
    bool operator==(const ExtendedEntity&) const = default;
};

}  // namespace dravix
