#include <algorithm>
#include <limits>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

std::optional<Handle> entity_history(const EntityType& e) {
    std::optional<Handle> h;
    if (const auto* s = e.get<Solid3D>()) h = s->history;
    else if (const auto* r = e.get<Region>()) h = r->history;
    else if (const auto* b = e.get<Body>()) h = b->history;
    else if (const auto* f = e.get<Surface>()) h = f->history;
    if (h && h->is_null()) return std::nullopt;
    return h;
}

template <class T>
const T* dynamic_block_payload(const ObjectType* o) {
    const auto* d = o ? o->get<DynamicBlockObject>() : nullptr;
    return d ? std::get_if<T>(&d->data) : nullptr;
}

template <class T>
T* dynamic_block_payload_mut(ObjectType* o) {
    auto* d = o ? o->get<DynamicBlockObject>() : nullptr;
    return d ? std::get_if<T>(&d->data) : nullptr;
}

// The only operation (kind other than 0) with this node id; none when there is
// none or more than one.
template <class List, class Op>
auto unique_with_node_id(const List& list, std::int32_t id, Op op) -> decltype(&list[0]) {
    decltype(&list[0]) found = nullptr;
    for (const auto& item : list) {
        const SolidHistoryOperation* o = op(item);
        if (!o || o->kind == 0 || o->node_id() != id) continue;
        if (found) return nullptr;
        found = &item;
    }
    return found;
}

// The older form: predecessor ids lead from the active operation back to the first.
std::optional<std::vector<SolidHistoryOperation>> chain_by_ids(const std::vector<SolidHistoryOperation>& ops,
                                                               std::int32_t active) {
    auto self = [](const SolidHistoryOperation& o) { return &o; };
    const SolidHistoryOperation* current = unique_with_node_id(ops, active, self);
    std::vector<std::int32_t> visited;
    std::vector<SolidHistoryOperation> out;
    while (current) {
        const std::int32_t id = current->node_id();
        if (id < 1 || std::find(visited.begin(), visited.end(), id) != visited.end()) return std::nullopt;
        visited.push_back(id);
        out.push_back(*current);
        if (current->predecessor_id() <= 0) {
            std::reverse(out.begin(), out.end());
            return out;
        }
        current = unique_with_node_id(ops, current->predecessor_id(), self);
    }
    return std::nullopt;
}

// The newer form: first incoming edges lead from the active node back to the first.
std::optional<std::vector<Handle>> chain_by_graph(const BlockEvaluationGraph& g, Handle active) {
    auto node_where = [&](auto pred) -> const EvalGraphNode* {
        auto it = std::find_if(g.nodes.begin(), g.nodes.end(), pred);
        return it == g.nodes.end() ? nullptr : &*it;
    };
    const EvalGraphNode* current = node_where([&](const EvalGraphNode& n) { return n.handle == active; });
    if (!current) return std::nullopt;
    std::vector<Handle> chain = {current->handle};
    while (current->first_in >= 0) {
        const std::int32_t in = current->first_in;
        auto edge = std::find_if(g.edges.begin(), g.edges.end(), [&](const EvalGraphEdge& e) { return e.index == in; });
        if (edge == g.edges.end()) return std::nullopt;
        current = node_where([&](const EvalGraphNode& n) { return n.index == edge->start; });
        if (!current || std::find(chain.begin(), chain.end(), current->handle) != chain.end()) return std::nullopt;
        chain.push_back(current->handle);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

BlockEvaluationGraph linear_graph(const std::vector<Handle>& nodes) {
    BlockEvaluationGraph g;
    const auto n = static_cast<std::int32_t>(nodes.size());
    for (std::int32_t i = 0; i < n; ++i) {
        EvalGraphNode node;
        node.handle = nodes[i];
        node.first_in = node.last_in = i - 1;
        node.first_out = node.last_out = i + 1 < n ? i : -1;
        node.index = i;
        node.flags = 32;
        node.id = i + 1;
        node.last = 2;
        g.nodes.push_back(node);
        if (i + 1 < n) g.edges.push_back({i, 0, 1, i, i + 1, {-1, -1, -1, -1, -1}});
    }
    g.counter1 = g.counter2 = n;
    return g;
}

}  // namespace

const SolidHistoryOperation* CadDocument::solid_history_node_operation(Handle object_handle) const {
    return dynamic_block_payload<SolidHistoryOperation>(object(object_handle));
}

std::optional<Handle> CadDocument::solid_history_evaluation_graph(Handle history) const {
    const SolidHistory* h = dynamic_block_payload<SolidHistory>(object(history));
    if (!h || !dynamic_block_payload<BlockEvaluationGraph>(object(h->evaluation_graph))) return std::nullopt;
    return h->evaluation_graph;
}

std::optional<Handle> CadDocument::solid_history_active_node(const std::vector<Handle>& nodes,
                                                             std::int32_t active) const {
    for (Handle n : nodes)
        if (const auto* op = solid_history_node_operation(n); op && op->kind != 0 && op->node_id() == active) return n;
    return std::nullopt;
}

std::optional<SolidHistoryGraph> CadDocument::solid_history_graph(Handle entity) const {
    const EntityType* e = get_entity(entity);
    const auto h = e ? entity_history(*e) : std::nullopt;
    if (!h || !dynamic_block_payload<SolidHistory>(object(*h))) return std::nullopt;
    SolidHistoryGraph g;
    g.history = *h;
    std::vector<std::pair<std::int32_t, Handle>> keyed;
    for (const auto& [handle, o] : objects) {
        const auto* op = dynamic_block_payload<SolidHistoryOperation>(&o);
        if (!op || !owner_chain_reaches(o.owner(), *h)) continue;
        keyed.emplace_back(op->kind == 0 ? std::numeric_limits<std::int32_t>::max() : op->node.history_id, handle);
    }
    std::stable_sort(keyed.begin(), keyed.end());
    for (const auto& k : keyed) g.nodes.push_back(k.second);
    g.evaluation_graph = solid_history_evaluation_graph(*h);
    return g;
}

std::optional<std::vector<SolidHistoryOperation>> CadDocument::solid_history_operations(Handle entity) const {
    const auto graph = solid_history_graph(entity);
    if (!graph) return std::nullopt;
    const SolidHistory* history = dynamic_block_payload<SolidHistory>(object(graph->history));
    if (!history) return std::nullopt;
    const std::int32_t active = history->active_node_id;
    if (!graph->evaluation_graph) {
        std::vector<SolidHistoryOperation> ops;
        for (Handle n : graph->nodes)
            if (const auto* op = solid_history_node_operation(n)) ops.push_back(*op);
        return chain_by_ids(ops, active);
    }
    const auto* eval = dynamic_block_payload<BlockEvaluationGraph>(object(*graph->evaluation_graph));
    if (!eval || eval->nodes.empty()) return std::nullopt;
    auto op_of = [&](Handle n) { return solid_history_node_operation(n); };
    const Handle* start = unique_with_node_id(graph->nodes, active, op_of);
    if (!start) return std::nullopt;
    const auto chain = chain_by_graph(*eval, *start);
    if (!chain) return std::nullopt;
    std::vector<SolidHistoryOperation> out;
    for (Handle n : *chain) {
        const auto* op = solid_history_node_operation(n);
        if (!op) return std::nullopt;
        out.push_back(*op);
    }
    return out;
}

std::optional<SolidHistoryGraph> CadDocument::ensure_solid_history_evaluation_graph(Handle entity) {
    const auto graph = solid_history_graph(entity);
    if (!graph || graph->evaluation_graph) return graph;
    const auto ops = solid_history_operations(entity);
    if (!ops || ops->size() != graph->nodes.size()) return std::nullopt;
    std::vector<Handle> chain;
    for (const auto& op : *ops) {
        const auto node = op.kind == 0 ? std::nullopt : solid_history_active_node(graph->nodes, op.node_id());
        if (!node) return std::nullopt;
        chain.push_back(*node);
    }
    const Handle g = allocate_handle();
    const Handle h = graph->history;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        ObjectType* o = object_mut(chain[i]);
        o->set_owner(g);
        auto* op = dynamic_block_payload_mut<SolidHistoryOperation>(o);
        if (op->kind == 0) continue;
        op->node.eval.numbers[3] = static_cast<std::int32_t>(i + 1);
        op->node.eval.numbers[0] = -1;
    }
    if (!classes.contains("ACAD_EVALUATION_GRAPH")) {
        auto c = DxfClass::make("ACAD_EVALUATION_GRAPH", "AcDbEvalGraph");
        classes.add_or_update(std::move(c));
    }
    auto record = DynamicBlockObject::make("ACAD_EVALUATION_GRAPH", "AcDbEvalGraph");
    record.handle = g;
    record.owner = h;
    record.data = linear_graph(chain);
    objects[g] = std::move(record);
    auto* history = dynamic_block_payload_mut<SolidHistory>(object_mut(h));
    history->evaluation_graph = g;
    history->active_node_id = static_cast<std::int32_t>(chain.size());
    return solid_history_graph(entity);
}

std::vector<Handle> CadDocument::legacy_solid_history_entities() const {
    std::vector<Handle> out;
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const EntityType& e = *entities_.at(i);
        if (e.get<Block>() || e.get<BlockEnd>()) continue;
        const auto h = entity_history(e);
        if (h && dynamic_block_payload<SolidHistory>(object(*h)) && !solid_history_evaluation_graph(*h))
            out.push_back(e.handle());
    }
    return out;
}

}  // namespace dravix
