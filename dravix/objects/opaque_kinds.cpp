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

std::uint16_t dynamic_block_kind(const DynamicBlockData& d) {
    if (const auto* o = std::get_if<OpaqueKindData>(&d)) return o->kind;
    if (std::holds_alternative<BlockEvaluationGraph>(d)) return EVALUATION_GRAPH_KIND;
    if (std::holds_alternative<SolidHistory>(d)) return SOLID_HISTORY_KIND;
    return SOLID_HISTORY_OPERATION_KIND;
}

DynamicBlockObject DynamicBlockObject::make(std::string record_name, std::string class_name) {
    DynamicBlockObject o;
    o.record_name = std::move(record_name);
    o.class_name = std::move(class_name);
    return o;
}

void DynamicBlockObject::visit_handles_mut(const HandleVisitor& v) {
    visit_common_handles(*this, v);
    if (auto* o = std::get_if<OpaqueKindData>(&data)) {
        visit_opaque_handles(*o, v);
    } else if (auto* g = std::get_if<BlockEvaluationGraph>(&data)) {
        for (auto& n : g->nodes) v(n.handle);
    } else if (auto* h = std::get_if<SolidHistory>(&data)) {
        v(h->evaluation_graph);
    } else if (auto* op = std::get_if<SolidHistoryOperation>(&data); op && op->kind != 0) {
        if (auto* value = std::get_if<Handle>(&op->node.eval.value)) v(*value);
        v(op->node.handle);
    }
}

BlockEvalRecord SolidHistoryNodeBase::saved_eval() const {
    BlockEvalRecord r = eval;
    if (r.numbers[0] == 0) r.numbers[0] = -1;
    if (r.group_code == 0 && std::holds_alternative<std::monostate>(r.value)) r.group_code = BlockEvalRecord::NO_VALUE;
    return r;
}

}  // namespace dravix
