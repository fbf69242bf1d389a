// Steps 12 to 14 of the audit: block definitions that contain themselves,
// group members and stored constraints that name objects no longer there.
#include <map>

#include <fmt/format.h>

#include "quorvane/engine/audit/places.hpp"
#include "quorvane/engine/audit/steps.hpp"

namespace quorvane::engine::audit {

namespace {

struct Edge {
    std::size_t to;
    doc::Handle reference;
};

struct BackEdge {
    std::size_t from;
    doc::Handle reference;
    std::size_t to;
};

// Every block reference inside a definition is an edge to the definition it
// names: by exact name, else by name with ASCII case folded (the earliest
// definition in name order winning among names that differ only in case).
std::vector<std::vector<Edge>> block_edges(const doc::Drawing& d, const std::vector<std::string>& names) {
    std::map<std::string_view, std::size_t> exact;
    std::map<std::string, std::size_t> folded;
    for (std::size_t i = 0; i < names.size(); ++i) {
        exact.emplace(names[i], i);
        folded.emplace(ostrel::base::to_ascii_lower(names[i]), i);
    }
    std::vector<std::vector<Edge>> edges(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (const doc::Entity& e : d.blocks.find(names[i])->second->entities) {
            const auto* ins = doc::kind_if<doc::Insert>(e.kind);
            if (ins == nullptr) continue;
            if (const auto it = exact.find(ins->block); it != exact.end()) {
                edges[i].push_back({it->second, e.handle});
            } else if (const auto f = folded.find(ostrel::base::to_ascii_lower(ins->block)); f != folded.end()) {
                edges[i].push_back({f->second, e.handle});
            }
        }
    }
    return edges;
}

// A depth-first search with a stack of its own: drawings from files may nest
// blocks deeper than the call stack could follow.
std::vector<BackEdge> back_edges(const std::vector<std::vector<Edge>>& edges) {
    enum class Mark { Unvisited, Open, Done };
    std::vector<Mark> marks(edges.size(), Mark::Unvisited);
    std::vector<BackEdge> found;
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    for (std::size_t root = 0; root < edges.size(); ++root) {
        if (marks[root] != Mark::Unvisited) continue;
        marks[root] = Mark::Open;
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [s, k] = stack.back();
            if (k == edges[s].size()) {
                marks[s] = Mark::Done;
                stack.pop_back();
                continue;
            }
            const Edge edge = edges[s][k++];
            if (marks[edge.to] == Mark::Open) {
                found.push_back({s, edge.reference, edge.to});
            } else if (marks[edge.to] == Mark::Unvisited) {
                marks[edge.to] = Mark::Open;
                stack.emplace_back(edge.to, 0);
            }
        }
    }
    return found;
}

}  // namespace

void block_cycles(doc::Drawing& d, Findings& out) {
    std::vector<std::string> names;
    for (const auto& [name, block] : d.blocks) names.push_back(name);
    for (const BackEdge& b : back_edges(block_edges(d, names))) {
        const std::string message = b.to == b.from
                                        ? std::string("block contains a reference to itself")
                                        : fmt::format("reference to block \"{}\" makes the block contain itself",
                                                      names[b.to]);
        out.push_back(issue("blockCycle", "block " + names[b.from], b.reference, message, "reference removed"));
        apply(d, Loc{Loc::Block{names[b.from]}}, {Action{Action::Remove{b.reference}}});
    }
}

void groups_and_constraints(doc::Drawing& d, Findings& out) {
    const std::unordered_set<std::uint64_t> in_use = all_handles(d);
    for (doc::Group& g : d.groups) {
        const std::size_t k =
            std::erase_if(g.members, [&](doc::Handle h) { return !in_use.contains(h.value); });
        if (k == 0) continue;
        out.push_back(general_issue("danglingReference", "groups",
                                    fmt::format("group \"{}\" lists {} object{} exist", g.name, k,
                                                k == 1 ? " that doesn't" : "s that don't"),
                                    "removed from the group"));
    }
    std::vector<doc::Constraint> kept;
    for (doc::Constraint& c : d.constraints) {
        const auto missing = std::find_if(c.refs.begin(), c.refs.end(),
                                          [&](const doc::GeomRef& r) { return !in_use.contains(r.handle.value); });
        if (missing == c.refs.end()) {
            kept.push_back(std::move(c));
            continue;
        }
        out.push_back(issue("danglingReference", "constraints", missing->handle,
                            fmt::format("constraint {} refers to an object that doesn't exist", c.id),
                            "constraint removed"));
    }
    d.constraints = std::move(kept);
}

}  // namespace quorvane::engine::audit
