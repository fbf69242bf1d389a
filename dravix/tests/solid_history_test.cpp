#include <gtest/gtest.h>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

constexpr Handle HISTORY{0x900};

struct Node {
    std::uint64_t handle;
    std::uint8_t kind;
    std::int32_t history_id, evaluation_id, predecessor;
};

// A 3D solid (handle 0x31) whose history is 0x900, with the given nodes owned by it.
CadDocument history_doc(const std::vector<Node>& nodes, std::int32_t active) {
    auto doc = CadDocument::make();
    Solid3D solid;
    solid.history = HISTORY;
    doc.add_loaded_entity(EntityType(solid));
    auto h = DynamicBlockObject::make("ACSH_HISTORY_CLASS", "AcDbShHistory");
    h.handle = HISTORY;
    h.owner = Handle(0x31);
    h.data = SolidHistory{Handle{}, active, {}};
    doc.objects[HISTORY] = h;
    for (const Node& n : nodes) {
        auto o = DynamicBlockObject::make("ACSH_BOX_CLASS", "AcDbShBox");
        o.handle = Handle(n.handle);
        o.owner = HISTORY;
        SolidHistoryOperation op;
        op.kind = n.kind;
        op.node.history_id = n.history_id;
        op.node.eval.numbers = {n.predecessor, 0, 0, n.evaluation_id};
        o.data = op;
        doc.objects[Handle(n.handle)] = o;
    }
    return doc;
}

std::vector<std::int32_t> node_ids(const std::optional<std::vector<SolidHistoryOperation>>& ops) {
    std::vector<std::int32_t> out;
    if (ops)
        for (const auto& op : *ops) out.push_back(op.node_id());
    return out;
}

TEST(SolidHistory, EntitiesWithoutAHistoryHaveNoGraph) {
    auto doc = history_doc({}, 0);
    Solid3D none, zero;
    zero.history = Handle{};
    Region other;
    other.history = Handle(0x2A);  // names a dictionary
    for (const auto& e : {EntityType(none), EntityType(zero), EntityType(other)})
        EXPECT_FALSE(doc.solid_history_graph(doc.add_entity(e)));
    EXPECT_TRUE(doc.solid_history_graph(Handle(0x31)));
}

TEST(SolidHistory, NodeOrderAndTheOlderChain) {
    // History ids 3, 1, 2 (and a tie on 2 broken by handle); an empty kind goes last.
    auto doc = history_doc({{0xA03, 1, 3, 0, 2}, {0xA01, 1, 1, 0, 0}, {0xA05, 1, 2, 0, 1}, {0xA02, 0, 0, 0, 0},
                            {0xA04, 1, 2, 0, 99}},
                           3);
    const auto g = doc.solid_history_graph(Handle(0x31));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->nodes, (std::vector<Handle>{Handle(0xA01), Handle(0xA04), Handle(0xA05), Handle(0xA03), Handle(0xA02)}));
    // Two operations with node id 2: the predecessor of 3 is ambiguous.
    EXPECT_FALSE(doc.solid_history_operations(Handle(0x31)));

    const struct {
        std::vector<Node> nodes;
        std::int32_t active;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {{{0xA01, 1, 1, 0, 0}, {0xA02, 13, 2, 0, 1}, {0xA03, 8, 3, 0, 2}}, 3, {1, 2, 3}},
        {{{0xA01, 1, 1, 0, 0}, {0xA02, 13, 2, 0, 1}, {0xA03, 8, 3, 0, 2}}, 2, {1, 2}},
        {{{0xA01, 1, 9, 1, 0}, {0xA02, 13, 9, 2, 1}}, 2, {1, 2}},  // evaluation ids win over history ids
        {{{0xA01, 1, 1, 0, 0}, {0xA02, 13, 2, 0, 7}}, 2, {}},      // unknown predecessor
        {{{0xA01, 1, 1, 0, 2}, {0xA02, 13, 2, 0, 1}}, 2, {}},      // cycle
        {{{0xA01, 1, 1, 0, 0}, {0xA02, 13, 1, 0, 0}}, 1, {}},      // two with the active id
    };
    for (const auto& c : cases) {
        auto d = history_doc(c.nodes, c.active);
        EXPECT_EQ(node_ids(d.solid_history_operations(Handle(0x31))), c.expected) << c.active;
    }
}

TEST(SolidHistory, EvaluationGraphIsBuiltForOlderHistories) {
    auto doc = history_doc({{0xA03, 8, 3, 0, 2}, {0xA01, 1, 1, 0, 0}, {0xA02, 13, 2, 0, 1}}, 3);
    const auto before = doc.solid_history_operations(Handle(0x31));
    EXPECT_EQ(doc.legacy_solid_history_entities(), std::vector<Handle>{Handle(0x31)});
    doc.classes = DxfClassCollection{};

    const auto g = doc.ensure_solid_history_evaluation_graph(Handle(0x31));
    ASSERT_TRUE(g && g->evaluation_graph);
    const auto* graph = std::get_if<BlockEvaluationGraph>(&doc.object(*g->evaluation_graph)->get<DynamicBlockObject>()->data);
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->nodes.size(), 3u);
    EXPECT_EQ(graph->nodes[0], (EvalGraphNode{Handle(0xA01), -1, -1, 0, 0, 0, 32, 1, 2}));
    EXPECT_EQ(graph->nodes[2], (EvalGraphNode{Handle(0xA03), 1, 1, -1, -1, 2, 32, 3, 2}));
    ASSERT_EQ(graph->edges.size(), 2u);
    EXPECT_EQ(graph->edges[1], (EvalGraphEdge{1, 0, 1, 1, 2, {-1, -1, -1, -1, -1}}));
    EXPECT_EQ(graph->counter1, 3);
    EXPECT_TRUE(doc.classes.contains("ACAD_EVALUATION_GRAPH"));
    EXPECT_EQ(doc.object(Handle(0xA02))->owner(), *g->evaluation_graph);
    EXPECT_EQ(std::get<SolidHistory>(doc.object(HISTORY)->get<DynamicBlockObject>()->data).active_node_id, 3);
    EXPECT_TRUE(doc.legacy_solid_history_entities().empty());

    // The new graph gives the same sequence, and a second call changes nothing.
    EXPECT_EQ(node_ids(doc.solid_history_operations(Handle(0x31))), node_ids(before));
    const auto snapshot = doc.objects;
    EXPECT_EQ(doc.ensure_solid_history_evaluation_graph(Handle(0x31)), g);
    EXPECT_EQ(doc.objects, snapshot);
}

TEST(SolidHistory, SingleNodeGraphAndRefusals) {
    auto one = history_doc({{0xA01, 1, 1, 0, 0}}, 1);
    const auto g = one.ensure_solid_history_evaluation_graph(Handle(0x31));
    ASSERT_TRUE(g && g->evaluation_graph);
    const auto& graph = std::get<BlockEvaluationGraph>(one.object(*g->evaluation_graph)->get<DynamicBlockObject>()->data);
    EXPECT_EQ(graph.nodes, (std::vector<EvalGraphNode>{{Handle(0xA01), -1, -1, -1, -1, 0, 32, 1, 2}}));
    EXPECT_TRUE(graph.edges.empty());

    // A node the chain does not reach: fewer operations than nodes, nothing changes.
    auto extra = history_doc({{0xA01, 1, 1, 0, 0}, {0xA02, 0, 0, 0, 0}}, 1);
    const auto objects = extra.objects;
    const auto next = extra.next_handle;
    EXPECT_FALSE(extra.ensure_solid_history_evaluation_graph(Handle(0x31)));
    EXPECT_EQ(extra.objects, objects);
    EXPECT_EQ(extra.next_handle, next);
}

TEST(SolidHistory, SavedEvaluationRecordAndVisitedHandles) {
    SolidHistoryNodeBase n;
    EXPECT_EQ(n.saved_eval().group_code, BlockEvalRecord::NO_VALUE);
    EXPECT_EQ(n.saved_eval().numbers[0], -1);
    n.eval.value = 2.5;
    EXPECT_EQ(n.saved_eval().group_code, 0);
    n.eval.group_code = 40;
    n.eval.numbers[0] = 5;
    EXPECT_EQ(n.saved_eval().group_code, 40);
    EXPECT_EQ(n.saved_eval().numbers[0], 5);

    auto o = DynamicBlockObject::make("", "");
    EXPECT_EQ(dynamic_block_kind(o.data), 0);
    o.owner = Handle(1);
    SolidHistoryOperation op;
    op.kind = 3;
    op.node.eval.value = Handle(7);
    op.node.handle = Handle(8);
    o.data = op;
    std::vector<Handle> seen;
    o.visit_handles_mut([&](Handle& h) { seen.push_back(h); });
    EXPECT_EQ(seen, (std::vector<Handle>{Handle(1), Handle(7), Handle(8)}));
    std::get<SolidHistoryOperation>(o.data).kind = 0;
    seen.clear();
    o.visit_handles_mut([&](Handle& h) { seen.push_back(h); });
    EXPECT_EQ(seen, std::vector<Handle>{Handle(1)});
}

}  // namespace
}  // namespace dravix
