#include "dravix/objects/opaque_kinds.hpp"

namespace dravix {

void visit_common_handles(ObjectBase& o, const HandleVisitor& v) {
    v(o.owner);
    for (auto& r : o.reactors) v(r);
}

void visit_common_handles(ObjectBaseX& o, const HandleVisitor& v) {
    visit_common_handles(static_cast<ObjectBase&>(o), v);
    if (o.extension_dictionary) v(*o.extension_dictionary);
}

void visit_opaque_handles(OpaqueKindData& d, const HandleVisitor& v) {
    for (auto& h : d.handles) v(h);
}

}  // namespace dravix
