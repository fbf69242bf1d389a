// Turning one typed word into a running command: aliases, the "_", "." and "-"
// prefixes, a leading apostrophe for transparent use, words typed on the Greek
// keyboard layout, and system-variable names, which open SETVAR.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/engine/file_access.hpp"
#include "quorvane/engine/guard.hpp"
#include "quorvane/engine/keyboard.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/sysvars.hpp"

namespace quorvane::engine {
namespace {

std::string_view strip_leading(std::string_view w, std::string_view chars) {
    while (!w.empty() && chars.find(w.front()) != std::string_view::npos) w.remove_prefix(1);
    return w;
}

// The word without leading "_" and ".", lowered: a leading "-" picks the typed-option variant.
std::string alias_key(std::string_view w) { return ostrel::base::to_ascii_lower(strip_leading(w, "_.")); }
// The word without any leading "-", "." and "_", lowered.
std::string plain_key(std::string_view w) { return ostrel::base::to_ascii_lower(strip_leading(w, "-._")); }

const cmd::CommandSpec* lookup(std::string_view word) {
    if (const auto* row = cmd::find_command(cmd::resolve_alias(alias_key(word)))) return row;
    return cmd::find_command(cmd::resolve_alias(plain_key(word)));
}

std::string upper(std::string_view s) { return ostrel::base::to_ascii_upper(s); }

// Echoes what a command without a prompt-driven form answered.
void echo_result(Session& s, const nlohmann::json& v) {
    if (v.is_string()) {
        s.echo(v.get<std::string>());
        return;
    }
    if (v.is_object() && v.contains("message") && v["message"].is_string())
        s.echo_lines(v["message"].get_ref<const std::string&>());
}

}  // namespace

bool Session::names_a_command(std::string_view word) const {
    if (cmd::find_command(cmd::resolve_alias(strip_leading(word, "_.")))) return true;
    return cmd::find_command(cmd::resolve_alias(plain_key(word))) != nullptr;
}

std::optional<std::string> Session::greek_command_name(std::string_view word) const {
    const auto latin = keyboard::latin_keys(keyboard::plain_sigma(strip_leading(word, "-._")));
    if (!latin) return std::nullopt;
    for (const auto& [alias, command] : cmd::user_aliases())
        if (keyboard::latin_keys(keyboard::plain_sigma(alias)) == latin) return alias;
    return std::nullopt;
}

Done Session::start(std::string_view raw) {
    last_polar.reset();
    std::string_view typed = ostrel::base::trim_unicode(raw);
    bool transparent = false;
    if (typed.starts_with('\'')) {
        transparent = true;
        typed.remove_prefix(1);
    }
    std::string word(typed);
    if (const auto latin = keyboard::latin_keys(typed); latin && !names_a_command(typed))
        word = greek_command_name(typed).value_or(*latin);

    if (const cmd::CommandSpec* row = lookup(word)) return start_found(row->id, typed, transparent);

    if (strip_leading(word, "-._").size() != word.size()) return std::unexpected(EngineError::unknown_command(typed));
    const std::string name = upper(plain_key(word));
    if (!name.empty() && sysvars::get(*this, name)) {
        if (auto started = start(transparent ? "'setvar" : "setvar"); !started) return started;
        return input(Input::typed(name));
    }
    return std::unexpected(EngineError::unknown_command(typed));
}

Done Session::start_found(std::string_view id, std::string_view, bool transparent) {
    const cmd::CommandSpec& row = *cmd::find_command(id);
    if (auto refused = file_access::command_refusal(row.id))
        return std::unexpected(EngineError::not_available(row.id, *refused));
    transparent = transparent && row.transparent && running_ != nullptr;
    if (transparent) {
        if (row.interactive == nullptr) {
            echo(fmt::format(">>{}", row.label));
            if (auto r = execute(row.id, nullptr); !r) return std::unexpected(r.error());
            return {};
        }
        if (suspended_ != nullptr) {
            echo("A transparent command is already in progress.");
            return {};
        }
    }
    if ((row.id == "undo" || row.id == "u") && running_ != nullptr) {
        const auto p = current_prompt();
        if (p && std::find(p->keywords.begin(), p->keywords.end(), "Undo") != p->keywords.end()) {
            echo("Command: " + upper(row.id));
            return input(Input::keyword("Undo"));
        }
    }
    if (!transparent) {
        ++command_serial;
        if (running_ != nullptr) cancel();
    }
    if (auto reason = row.enabled(*this)) return std::unexpected(EngineError::not_available(row.id, *reason));
    if (transparent) {
        echo(">>" + upper(row.id));
    } else {
        last_command = std::string(row.id);
        echo("Command: " + upper(row.id));
    }
    if (row.interactive == nullptr) return run_without_prompt(row.id);

    return start_interactive(row.id, row.interactive, transparent);
}

Done Session::start_interactive(std::string_view id, MakeInteractive make, bool transparent) {
    auto command = Guarded::create(id, make, *this);
    if (!command) return std::unexpected(command.error());
    const DocState* d = active();
    if (d == nullptr) return std::unexpected(EngineError::no_active_document());
    auto r = std::make_unique<Running>();
    r->name = std::string(id);
    r->doc_uid = d->uid;
    r->selection = d->selection;
    r->command = std::move(*command);
    r->drawing = d->drawing;
    if (transparent) suspended_ = std::move(running_);
    running_ = std::move(r);
    return feed(std::nullopt);
}

Done Session::run_without_prompt(std::string_view id) {
    auto r = execute(id, nullptr);
    if (!r) return std::unexpected(r.error());
    echo_result(*this, *r);
    return {};
}

}  // namespace quorvane::engine
