// The engine session, in its least form: the open drawings with their per-document
// state, the command history of the command line, a small table of JSON commands
// and one prompt-driven command (LINE) that typed lines drive. It is what the
// application shell and its automation interface need today; the full command
// registry, undo, selection and the rest of the command line come later.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/engine/engine_error.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine {

using JsonResult = std::expected<nlohmann::json, EngineError>;
using Done = std::expected<void, EngineError>;

// What a prompt takes, in this order: point, number, text, select, enter.
struct Accept {
    bool point = false, number = false, text = false, select = false, enter = false;
};

struct Prompt {
    std::string text;
    std::vector<std::string> keywords;
    std::optional<Accept> accept;
};

struct DocState {
    std::uint64_t uid = 0;  // unique in the process, never reused
    std::string name;
    std::shared_ptr<const doc::Drawing> drawing;
    std::shared_ptr<const doc::Drawing> saved;  // the same pointer while nothing changed
    std::optional<std::string> path;
    std::uint64_t revision = 0;
    bool dirty() const { return drawing != saved; }
};

// The one prompt-driven command of the least session: LINE, point after point.
struct LinePrompt {
    std::optional<geom::Vec2> last;
};

class Session {
public:
    static Session empty() { return Session{}; }

    // Adds a new empty drawing (metric or imperial template) and makes it active.
    void new_drawing(bool metric);
    // Adds an open document and makes it active.
    void add_document(std::string name, std::shared_ptr<const doc::Drawing> drawing);

    // Runs one engine command by id (ASCII case-insensitive) with JSON arguments.
    JsonResult execute(std::string_view command, const nlohmann::json& args);
    // One line as typed at the command line; empty means Enter.
    Done command_line(std::string_view line);
    // Feeds each line of `text` to the command line, as a script file would.
    Done script(std::string_view text);
    Done enter() { return command_line(""); }
    void cancel();
    void echo(std::string_view line);

    bool prompting() const { return line_.has_value(); }
    std::optional<std::string> running() const;
    std::optional<Prompt> current_prompt() const;
    std::string prompt_text() const;

    const std::vector<std::string>& history() const { return history_; }
    const std::vector<DocState>& documents() const { return docs_; }
    std::optional<std::size_t> active_index() const { return docs_.empty() ? std::nullopt : std::optional(active_); }
    const DocState* active() const { return docs_.empty() ? nullptr : &docs_[active_]; }
    std::uint64_t generation() const { return generation_; }

    // The session as the automation interface reports it (keys in byte order).
    nlohmann::json summary() const;

    // Units of new drawings, restored from the user profile.
    bool metric_units = true;
    // The world point under the pointer, which typed distances use.
    geom::Vec2 cursor{0.0, 0.0};

    // The active drawing is now as saved (it has no unsaved change).
    void mark_saved();
    // Replaces the active drawing by a changed one (the document becomes dirty).
    Done commit(std::shared_ptr<const doc::Drawing> changed);
    // The active drawing, or the error every drawing command gives without one.
    std::expected<std::shared_ptr<const doc::Drawing>, EngineError> drawing_for(std::string_view command) const;
    std::optional<LinePrompt>& line_prompt() { return line_; }

private:
    std::vector<DocState> docs_;
    std::size_t active_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<std::string> history_;
    std::optional<LinePrompt> line_;
    bool in_script_ = false;
};

}  // namespace quorvane::engine
