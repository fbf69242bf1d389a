// The engine session: the open drawings with their per-document state, the
// command that is running, the command-line history, the user's drafting
// settings and the values commands leave for one another. Every input reaches
// the engine through it: JSON commands (execute), typed lines and scripts
// (cmdline, script), and prompt answers (input). It lives on the main thread.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/entities/common.hpp"
#include "quorvane/engine/engine_error.hpp"
#include "quorvane/engine/guard.hpp"
#include "quorvane/engine/pointmod.hpp"
#include "quorvane/engine/prompt.hpp"
#include "quorvane/engine/settings.hpp"
#include "quorvane/engine/state/doc_state.hpp"
#include "quorvane/engine/typed_point.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine::snap {
struct SnapQuery;
struct SnappedCursor;
namespace tracking {
struct Tracker;
struct Track;
}  // namespace tracking
}  // namespace quorvane::engine::snap

namespace quorvane::engine {

using JsonResult = std::expected<nlohmann::json, EngineError>;
using Done = std::expected<void, EngineError>;

// The history holds at most this many lines; the line past it drops the oldest thousand.
inline constexpr std::size_t HISTORY_CAP = 5000;
inline constexpr std::size_t HISTORY_DROP = 1000;

// A started prompt-driven command, with the document it started on and that
// document's drawing and selection as they were then.
struct Running {
    std::string name;  // the command id as the table spells it
    std::uint64_t doc_uid = 0;
    std::vector<doc::Handle> selection;
    std::unique_ptr<Guarded> command;
    std::shared_ptr<const doc::Drawing> drawing;

    Running();
    Running(Running&&) noexcept;
    Running& operator=(Running&&) noexcept;
    ~Running();
};

// What a drawing and selection looked like before a command, for one document.
struct Before {
    std::uint64_t doc_uid = 0;
    std::shared_ptr<const doc::Drawing> drawing;
    std::vector<doc::Handle> selection;
};

struct ReadFile;
class Session;

// What an opening does once the document is in the list: load its external
// references and decode its raster images. A panic in it undoes the opening.
using OpenStep = std::function<void(Session&, std::size_t index)>;

class Session {
public:
    static Session empty() { return Session{}; }
    Session(Session&&) noexcept;
    Session& operator=(Session&&) noexcept;
    ~Session();

    // ---- documents
    // Adds a new empty drawing (metric or imperial template), titled "Drawing{n}",
    // makes it active and answers its index. A running command is cancelled first.
    std::size_t new_drawing(bool metric);
    // Adds a read or built drawing with a first view that fits it, makes it active
    // and answers its index. A running command is cancelled first.
    std::size_t open_drawing(std::shared_ptr<const doc::Drawing> drawing, std::string title,
                             std::optional<std::string> path = std::nullopt);
    // The same as open_drawing.
    void add_document(std::string title, std::shared_ptr<const doc::Drawing> drawing,
                      std::optional<std::string> path = std::nullopt);
    // Ends a background opening: the document is added, the reader's notes echoed
    // and `load` run; a panic leaves the list as it was and answers the internal error.
    JsonResult finish_open(ReadFile file, const OpenStep& load = {});
    const std::vector<DocState>& documents() const { return docs_; }
    // Makes another open document active (a switch of file tabs); a running
    // command keeps the document it started on. False for an index past the end.
    bool set_active(std::size_t index);
    std::optional<std::size_t> active_index() const;
    const DocState* active() const;
    DocState* active_mut();
    DocState* document(std::uint64_t uid);
    std::uint64_t generation() const { return doc_generation_; }
    // The active drawing, made unique first so that no other holder sees the change.
    std::expected<doc::Drawing*, EngineError> doc_mut();
    std::expected<DocState*, EngineError> state_mut();
    doc::Space space() const;
    double pixel_size() const;
    std::vector<doc::Handle> selection() const;
    void set_selection(std::vector<doc::Handle> handles);
    // The properties a new entity receives from the active drawing's header.
    doc::Common current_common() const;
    std::expected<doc::Handle, EngineError> add_entity(doc::EntityKind kind);
    // The active drawing is now as saved.
    void mark_saved();
    // Raises the active document's revision.
    void touch();

    // ---- commands
    // Runs one command of the table by id with JSON arguments.
    JsonResult execute(std::string_view command, const nlohmann::json& args);
    // Starts the command a typed word names.
    Done start(std::string_view word);
    bool names_a_command(std::string_view word) const;
    // Starts a prompt-driven command that `make` builds, under the id given (the
    // interface's own prompt-driven requests, which have no row of their own).
    Done start_interactive(std::string_view id, MakeInteractive make, bool transparent = false);
    // One answer to the current prompt.
    Done input(const Input& in);
    // Lets the running command begin (no input) or take one input.
    Done feed(std::optional<Input> in);
    void cancel();
    // Takes back (or redoes) one step of the active document; none when there is none.
    std::expected<std::optional<std::string>, EngineError> undo() { return exchange(false); }
    std::expected<std::optional<std::string>, EngineError> redo() { return exchange(true); }
    // Refuses a change holding infinite or NaN numbers and puts the drawing back.
    Done refuse_non_finite(const Before& before, std::string_view command);

    // ---- prompts
    std::optional<Prompt> current_prompt() const;
    std::string prompt_text() const;
    std::vector<doc::Entity> preview(geom::Vec2 cursor) const;
    // The prompt as the waiting point modifiers show it.
    Prompt adapt_to_modifiers(Prompt p) const;
    // Runs a point through the waiting modifiers and hands the result to the command.
    Done modifier_point(double x, double y);
    // Adds a modifier typed at a point prompt; refused past MODIFIER_CAP.
    Done push_modifier(PendingModifier m);
    // The tracking state of the snapped cursor (temporary tracking points among it).
    snap::tracking::Tracker& tracker();
    // The cursor once object snap, tracking, grid, polar and ortho have acted on it.
    snap::SnappedCursor snap_cursor(const snap::SnapQuery& q, geom::Vec2 cursor);
    bool prompting() const { return running_ != nullptr; }
    // The running command's name in upper case.
    std::optional<std::string> running() const;
    bool transparent_running() const { return suspended_ != nullptr; }

    // ---- command line
    // One submitted line of the command line.
    Done cmdline(std::string_view line);
    Done command_line(std::string_view line) { return cmdline(line); }
    Done enter() { return cmdline(""); }
    Done input_line(std::string_view line, bool script_mode);
    Done typed_token(std::string_view token, bool lisp_allowed);
    Done script(std::string_view text);
    static std::vector<std::string> script_lines(std::string_view text);
    std::vector<std::string> recent_commands(std::size_t max) const;
    void echo(std::string_view line);
    // Echoes each line of a text (a final line break starts no empty line).
    void echo_lines(std::string_view text);
    const std::vector<std::string>& history() const { return history_; }

    // The session as the automation interface reports it (keys in byte order).
    nlohmann::json summary() const;

    // ---- state other parts read and write
    Settings settings;
    bool metric_units = true;          // units of new drawings, from the user profile
    geom::Vec2 cursor{0.0, 0.0};       // world point under the pointer
    geom::Vec2 last_point{0.0, 0.0};   // LASTPOINT
    double last_area = 0.0;            // AREA
    double last_perimeter = 0.0;       // PERIMETER
    double last_distance = 0.0;        // DISTANCE
    std::pair<double, double> canvas_size{1200.0, 800.0};
    std::optional<std::string> last_command;
    std::uint64_t command_serial = 0;
    // The serial of the last prompt-driven command that ended, and whether it created objects.
    std::optional<std::pair<std::uint64_t, bool>> last_ended;
    std::uint32_t untitled_count = 0;
    bool lisp_running = false;
    // The last segment fed to a command, from its prompt's base point to the point given.
    std::optional<std::pair<geom::Vec2, geom::Vec2>> last_segment;
    // The last track polar snap produced, for a distance typed along it.
    std::shared_ptr<const snap::tracking::Track> polar_snap_record;
    // Point modifiers waiting for points, oldest first.
    std::vector<PendingModifier> modifiers;
    // The distance and direction of the last typed relative polar point.
    std::optional<prompt::PolarEntry> last_polar;  // a LISP routine runs (no interpreter in this build)

private:
    Session() = default;

    std::size_t adopt(DocState state);

    std::expected<std::optional<std::string>, EngineError> exchange(bool forward);
    Before before_of_active() const;
    void restore(const Before& b);
    void finish(Running r);
    void resume_suspended();
    Done start_found(std::string_view id, std::string_view typed, bool transparent);
    Done run_without_prompt(std::string_view id);
    Done lisp_text(std::string_view text);
    std::optional<std::string> greek_command_name(std::string_view word) const;
    Done deliver_text_token(std::string_view token, const Prompt& p);
    // A typed modifier word at a point prompt; none when the word is no modifier.
    std::optional<Done> typed_modifier(std::string_view token, const Prompt& p);
    Done input_with_modifiers(const Input& in);
    Done snap_override(const PendingModifier& m, geom::Vec2 p);
    geom::Vec2 filtered(const PendingModifier& m, geom::Vec2 f, geom::Vec2 p) const;
    geom::Vec2 tracked(geom::Vec2 c, geom::Vec2 p) const;
    JsonResult execute_guarded(std::string_view command, const nlohmann::json& args, const Before& entry);

    std::vector<DocState> docs_;
    std::size_t active_ = 0;
    std::uint64_t doc_generation_ = 0;
    std::unique_ptr<Running> running_;
    std::unique_ptr<Running> suspended_;
    std::shared_ptr<snap::tracking::Tracker> tracker_;  // one per session, made on first use
    std::vector<std::string> history_;
    bool in_script_ = false;
};

}  // namespace quorvane::engine
