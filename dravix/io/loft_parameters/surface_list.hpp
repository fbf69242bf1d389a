// The surface entities the round-trip stores walk, in entity order.
#pragma once

#include <vector>

#include "dravix/document/cad_document.hpp"

namespace dravix::loft_parameters {

// Handles of the surface entities, or of the lofted ones only.
inline std::vector<Handle> surface_handles(const CadDocument& doc, bool lofted_only) {
    std::vector<Handle> out;
    const auto& list = doc.entities();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Surface* s = list.at(i)->get<Surface>();
        if (s && (!lofted_only || s->is_lofted())) out.push_back(list.at(i)->handle());
    }
    return out;
}

}  // namespace dravix::loft_parameters
