// The words in which prompt-driven commands talk to the user: a Prompt says what a
// command asks and how the question reads, an Accept which kinds of answer it
// takes, and an Input is one answer. The command line, the canvas, dynamic input,
// LISP and automation all produce Inputs and read the current Prompt. Every
// prompt-driven command implements Interactive; the session drives it one input
// at a time.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/engine/engine_error.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::engine {

class Session;

// What a prompt takes. Its JSON form has these five keys in this order.
struct Accept {
    bool point = false, number = false, text = false, select = false, enter = false;
    nlohmann::ordered_json to_json() const;
    bool operator==(const Accept&) const = default;
};

// The curve a deferred perpendicular or tangent snap was taken from.
struct SnapCircle {
    geom::Vec2 centre;
    double radius = 0;
    bool operator==(const SnapCircle&) const = default;
};
struct SnapArc {
    geom::Vec2 centre;
    double radius = 0, start = 0, end = 0;
    bool operator==(const SnapArc&) const = default;
};
struct SnapSegment {
    geom::Vec2 a, b;
    bool operator==(const SnapSegment&) const = default;
};
using SnapCurve = std::variant<SnapCircle, SnapArc, SnapSegment>;

// An object snap whose final point depends on the other end of the segment.
struct DeferredSnap {
    SnapCurve curve;
    geom::Vec2 point;        // where the pointer picked
    std::uint32_t mode = 0;  // 128 perpendicular, 256 tangent
    bool operator==(const DeferredSnap&) const = default;
};

struct Prompt {
    std::string text;
    std::vector<std::string> keywords;  // each with its capital-letter abbreviation
    std::optional<std::string> default_answer;
    Accept accept;
    std::optional<geom::Vec2> base;
    std::optional<geom::Vec2> grip;
    std::optional<DeferredSnap> deferred;
    std::optional<std::string> pattern;
    bool keep_snap = false;
    bool iso_free = false;
    bool verbatim = false;
    bool radius_dims = false;
    bool picks_object = false;
    bool block_name = false;

    static Prompt make(std::string text, Accept accept);
    Prompt& kw(std::vector<std::string> words);
    Prompt& dflt(std::string answer);

    // The prompt as one line: text, " or [" keywords "]", " <" default ">", ":".
    std::string display() const;
    // The keyword the typed text selects, spelled as in `keywords`.
    std::optional<std::string> match_keyword(std::string_view typed) const;
    // The abbreviation rule on text already lowered or mapped to Latin keys.
    static std::optional<std::string> match_latin_keyword(const std::vector<std::string>& keywords,
                                                          std::string_view text);
    // A point prompt whose text starts with "Select" names the object under a click.
    bool picks_objects() const;
};

enum class InputKind { Point, Deferred, Keyword, Text, Selection, Enter, Cancel };

// One answer. Only the payload of its kind is meaningful.
struct Input {
    InputKind kind = InputKind::Enter;
    geom::Vec2 point{0, 0};
    std::optional<DeferredSnap> deferred;
    std::string text;
    std::vector<doc::Handle> selection;

    static Input at(geom::Vec2 p) { return {InputKind::Point, p, std::nullopt, {}, {}}; }
    static Input snap(DeferredSnap d) { return {InputKind::Deferred, d.point, d, {}, {}}; }
    static Input keyword(std::string k) { return {InputKind::Keyword, {}, std::nullopt, std::move(k), {}}; }
    static Input typed(std::string t) { return {InputKind::Text, {}, std::nullopt, std::move(t), {}}; }
    static Input picked(std::vector<doc::Handle> hs) { return {InputKind::Selection, {}, std::nullopt, {}, std::move(hs)}; }
    static Input enter() { return {}; }
    static Input cancel() { return {InputKind::Cancel, {}, std::nullopt, {}, {}}; }

    bool operator==(const Input&) const = default;
};

enum class Step { Continue, Finished, Cancelled };
using StepResult = std::expected<Step, EngineError>;

// What a command drags with the cursor: drawing objects and extra kinds moved by
// a 2D affine transform (a, b, c, d, e, f; e and f the translation).
struct Drag {
    std::vector<doc::Handle> handles;
    std::vector<doc::EntityKind> kinds;
    std::array<double, 6> transform{1, 0, 0, 1, 0, 0};
    bool from_clipboard = false;
};

struct DisplayOnly {
    std::vector<doc::Handle> handles;
    std::vector<doc::Entity> entities;
};

// A prompt-driven command. `prompt` and the preview operations change nothing;
// `begin`, `input` and `cancelled` change the drawing only through the session.
class Interactive {
public:
    virtual ~Interactive() = default;

    virtual std::string name() const = 0;
    virtual Prompt prompt(const Session& s) = 0;
    virtual StepResult input(Session& s, Input in) = 0;
    virtual StepResult begin(Session&) { return Step::Continue; }
    virtual void cancelled(Session&) {}
    virtual std::vector<doc::EntityKind> preview(const Session&, geom::Vec2) { return {}; }
    virtual std::vector<doc::Entity> preview_objects(const Session&, geom::Vec2) { return {}; }
    virtual std::optional<Drag> drag(const Session&, geom::Vec2) { return std::nullopt; }
    virtual std::optional<doc::MText> editing_mtext(const Session&) { return std::nullopt; }
    virtual std::optional<DisplayOnly> display_only(const Session&) { return std::nullopt; }
};

}  // namespace quorvane::engine
