// The data every non-graphical object starts with: its handle, its owner and its
// reactors; the kinds that keep their own extension-dictionary handle add it.
// For the other kinds the document keeps that handle in a map of its own.
#pragma once

#include <optional>
#include <vector>

#include "dravix/types/handle.hpp"

namespace dravix {

struct ObjectBase {
    Handle handle{};
    Handle owner{};
    std::vector<Handle> reactors;
    bool operator==(const ObjectBase&) const = default;
};

struct ObjectBaseX : ObjectBase {
    std::optional<Handle> extension_dictionary;
    bool operator==(const ObjectBaseX&) const = default;
};

}  // namespace dravix
