#include <mutex>

#include "ostrel/base/ascii.hpp"
#include "quorvane/engine/cmd/families.hpp"
#include "quorvane/engine/commands.hpp"

namespace quorvane::engine::cmd {
namespace {

void append(std::vector<CommandSpec>& table, std::vector<CommandSpec> rows) {
    for (auto& r : rows) table.push_back(std::move(r));
}

struct AliasStore {
    std::mutex lock;
    std::map<std::string, std::string> aliases;
};

AliasStore& alias_store() {
    static AliasStore store;
    return store;
}

}  // namespace

const std::vector<CommandSpec>& command_specs() {
    static const std::vector<CommandSpec> table = [] {
        std::vector<CommandSpec> t;
        append(t, file::specs());
        append(t, edit::specs());
        append(t, view::specs());
        append(t, draw::specs());
        append(t, inquiry::own_specs());
        append(t, settings::specs());
        return t;
    }();
    return table;
}

const CommandSpec* find_command(std::string_view name) {
    const std::string lowered = ostrel::base::to_ascii_lower(name);
    for (const auto& row : command_specs())
        if (row.id == lowered) return &row;
    return nullptr;
}

std::string resolve_alias(std::string_view word) {
    std::string lowered = ostrel::base::to_ascii_lower(word);
    if (find_command(lowered) != nullptr) return lowered;
    {
        auto& store = alias_store();
        std::lock_guard guard(store.lock);
        if (const auto it = store.aliases.find(lowered); it != store.aliases.end()) return it->second;
    }
    for (const auto& row : command_specs())
        for (const auto alias : row.aliases)
            if (ostrel::base::equals_ascii_nocase(alias, lowered)) return std::string(row.id);
    return lowered;
}

void set_user_aliases(std::map<std::string, std::string> aliases) {
    auto& store = alias_store();
    std::lock_guard guard(store.lock);
    store.aliases.clear();
    for (auto& [alias, command] : aliases) store.aliases[ostrel::base::to_ascii_lower(alias)] = std::move(command);
}

std::map<std::string, std::string> user_aliases() {
    auto& store = alias_store();
    std::lock_guard guard(store.lock);
    return store.aliases;
}

std::optional<std::string> always(const Session&) { return std::nullopt; }

std::optional<std::string> has_doc(const Session& s) {
    if (s.active() == nullptr) return std::string("no drawing open");
    return std::nullopt;
}

std::optional<std::string> has_selection(const Session& s) {
    if (s.active() == nullptr) return std::string("no drawing open");
    if (s.selection().empty()) return std::string("nothing selected");
    return std::nullopt;
}

nlohmann::ordered_json CommandSpec::info(const Session& s) const {
    const auto refusal = enabled(s);
    nlohmann::ordered_json j;
    j["id"] = id;
    j["label"] = label;
    j["menu"] = nlohmann::ordered_json::array();
    for (auto m : menu) j["menu"].push_back(m);
    j["shortcut"] = shortcut ? nlohmann::ordered_json(*shortcut) : nlohmann::ordered_json(nullptr);
    j["aliases"] = nlohmann::ordered_json::array();
    for (auto a : aliases) j["aliases"].push_back(a);
    j["params"] = params;
    j["interactive"] = interactive != nullptr;
    j["enabled"] = !refusal.has_value();
    if (refusal) j["disabledReason"] = *refusal;
    return j;
}

}  // namespace quorvane::engine::cmd
