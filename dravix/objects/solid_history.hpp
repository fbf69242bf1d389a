// The typed payloads of a solid's modelling history: the history record an
// entity names, one operation record per history node, and the evaluation
// graph that chains the nodes in the newer form. Each sits inside a
// dynamic-block object; the document orders and chains them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dravix/entities/surface.hpp"
#include "dravix/types/handle.hpp"

namespace dravix {

// The value of an evaluation expression: none, real, point, text, 32-bit
// integer, handle, 16-bit integer.
using BlockEvalValue =
    std::variant<std::monostate, double, std::array<double, 2>, std::string, std::int32_t, Handle, std::int16_t>;

// An evaluation record: its value, four numbers (the first is the id of the
// node built on, the fourth the node's own evaluation id) and a group code.
struct BlockEvalRecord {
    static constexpr std::int16_t NO_VALUE = -9999;
    BlockEvalValue value;
    std::array<std::int32_t, 4> numbers{};
    std::int16_t group_code = 0;
    bool operator==(const BlockEvalRecord&) const = default;
};

struct SolidHistoryNodeBase {
    BlockEvalRecord eval;
    std::int32_t history_id = 0;  // group 92 of the history-node part
    Handle handle{};              // group 347
    std::vector<std::uint8_t> other;  // fields the document does not interpret

    // The record as the writers write it: a first number of 0 becomes -1, and a
    // group code of 0 becomes NO_VALUE when there is no value.
    BlockEvalRecord saved_eval() const;
    bool operator==(const SolidHistoryNodeBase&) const = default;
};

// The options of a loft operation that the node's own record holds only in part.
struct SolidHistoryLoftParameters {
    std::int32_t integer1 = 0;
    std::array<double, 4> reals1to4{};
    std::int32_t integer2 = 1, integer3 = 1;
    double real5 = 0.5, real6 = 0.5;
    std::array<bool, 4> flags{};
    std::optional<EmbeddedEntity> embedded_entity;
    std::vector<std::uint64_t> values;
    bool operator==(const SolidHistoryLoftParameters&) const = default;
};

// One modelling operation. Kind 0 is empty; 1 box, 2 wedge, 3 sphere, 4 cylinder,
// 5 cone, 6 pyramid, 7 torus, 8 boolean, 9 brep, 10 fillet, 11 chamfer, 12 sweep,
// 13 extrusion, 14 loft, 15 revolve. Every kind but 0 has a node base.
struct SolidHistoryOperation {
    std::uint8_t kind = 0;
    SolidHistoryNodeBase node;
    std::vector<std::uint8_t> payload;  // the kind's own fields, for its readers and writers
    std::optional<SolidHistoryLoftParameters> loft_parameters;  // the loft kind only

    static constexpr std::uint8_t LOFT_KIND = 14;

    std::int32_t evaluation_id() const { return node.eval.numbers[3]; }
    std::int32_t predecessor_id() const { return node.eval.numbers[0]; }
    // The evaluation id when it is 1 or more, else the history id.
    std::int32_t node_id() const { return evaluation_id() >= 1 ? evaluation_id() : node.history_id; }
    bool operator==(const SolidHistoryOperation&) const = default;
};

struct SolidHistory {
    Handle evaluation_graph{};  // 0: none
    std::int32_t active_node_id = 0;
    std::vector<std::uint8_t> other;
    bool operator==(const SolidHistory&) const = default;
};

struct EvalGraphNode {
    Handle handle{};
    std::int32_t first_in = -1, last_in = -1, first_out = -1, last_out = -1;
    std::int32_t index = 0, flags = 0, id = 0, last = 0;
    bool operator==(const EvalGraphNode&) const = default;
};

struct EvalGraphEdge {
    std::int32_t index = 0, value1 = 0, value2 = 0, start = 0, end = 0;
    std::array<std::int32_t, 5> links{-1, -1, -1, -1, -1};
    bool operator==(const EvalGraphEdge&) const = default;
};

struct BlockEvaluationGraph {
    std::vector<EvalGraphNode> nodes;
    std::vector<EvalGraphEdge> edges;
    std::int32_t counter1 = 0, counter2 = 0;
    bool operator==(const BlockEvaluationGraph&) const = default;
};

// The history of one entity as the document finds it.
struct SolidHistoryGraph {
    Handle history{};
    std::vector<Handle> nodes;  // ascending (history id, handle); empty and foreign nodes last
    std::optional<Handle> evaluation_graph;
    bool operator==(const SolidHistoryGraph&) const = default;
};

}  // namespace dravix
