// Typed lines and scripts: a line is a JSON command ("word {json}") or a run of
// tokens, each of which starts a command, answers the current prompt or is LISP.
#include "quorvane/engine/run/cmdline.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/typed_point.hpp"
#include "quorvane/engine/ucs.hpp"
#include "quorvane/engine/units.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace cmdline {

Cut next_token(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == '!') ++i;
    if (i < text.size() && text[i] == '(') {
        int depth = 0;
        bool in_string = false;
        for (std::size_t j = i; j < text.size(); ++j) {
            const char c = text[j];
            if (in_string) {
                if (c == '\\') ++j;
                else if (c == '"') in_string = false;
                continue;
            }
            if (c == '"') in_string = true;
            else if (c == '(') ++depth;
            else if (c == ')' && --depth == 0) {
                const std::string_view token = text.substr(0, j + 1);
                if (j + 1 >= text.size()) return {token, std::nullopt};
                const bool sep = text[j + 1] == ' ' || text[j + 1] == '\t';
                return {token, text.substr(j + 1 + (sep ? 1 : 0))};
            }
        }
        return {text, std::nullopt};
    }
    const auto sep = text.find_first_of(" \t");
    if (sep == std::string_view::npos) return {text, std::nullopt};
    return {text.substr(0, sep), text.substr(sep + 1)};
}

bool is_lisp(std::string_view token) {
    return token.starts_with('(') || (token.starts_with('!') && token.size() > 1);
}

}  // namespace cmdline

namespace {

bool takes_only_text(const Prompt& p) { return p.accept.text && !p.accept.point && !p.accept.number; }

bool reads_as_number(std::string_view s) { return ostrel::base::parse_real(s).has_value(); }

}  // namespace

Done Session::lisp_text(std::string_view) {
    // No LISP interpreter is built into this session yet: the form is refused as
    // an evaluation error, which the command line shows and goes on.
    echo("; error: LISP is not available in this build");
    return {};
}

Done Session::cmdline(std::string_view raw) {
    std::string_view line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (const auto p = current_prompt(); p && takes_only_text(*p)) return typed_token(line, true);
    if (running_ == nullptr && !ostrel::base::trim_unicode(line).empty())
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return input_line(line, false);
}

Done Session::input_line(std::string_view line, bool script_mode) {
    std::optional<std::string_view> rest = line;
    for (bool first = true; rest; first = false) {
        const std::string_view text = *rest;
        if (running_ == nullptr) {
            if (!first && !script_mode) return {};
            const std::string_view trimmed = ostrel::base::trim_unicode(text);
            const auto space = trimmed.find(' ');
            if (space != std::string_view::npos &&
                ostrel::base::trim_unicode(trimmed.substr(space + 1)).starts_with('{')) {
                const std::string_view word = trimmed.substr(0, space);
                const std::string id = cmd::resolve_alias(ostrel::base::to_ascii_lower(word));
                nlohmann::json args;
                try {
                    args = nlohmann::json::parse(ostrel::base::trim_unicode(trimmed.substr(space + 1)));
                } catch (const nlohmann::json::exception& e) {
                    return std::unexpected(EngineError::invalid_params(word, e.what()));
                }
                auto r = execute(id, args);
                if (!r) return std::unexpected(r.error());
                if (!r->is_null()) echo(r->dump());
                return {};
            }
        } else if (script_mode) {
            if (const auto p = current_prompt(); p && takes_only_text(*p) && p->keywords.empty())
                return typed_token(text, true);
        }
        const cmdline::Cut cut = cmdline::next_token(text);
        rest = cut.rest;
        Done r;
        if (running_ == nullptr) {
            const std::string_view token = ostrel::base::trim_unicode(cut.token);
            if (token.empty()) r = input(Input::enter());
            else if (cmdline::is_lisp(token)) r = lisp_text(token);
            else r = start(token);
        } else {
            r = typed_token(cut.token, true);
        }
        if (!r) return r;
    }
    return {};
}

Done Session::typed_token(std::string_view raw, bool lisp_allowed) {
    const auto prompt = current_prompt();
    if (!prompt) return {};
    const std::string_view token = ostrel::base::trim_unicode(raw);
    if (token.empty()) return input(Input::enter());
    if (token.starts_with('\'')) return start(token);
    if (lisp_allowed && cmdline::is_lisp(token) && !prompt->accept.text && !lisp_running) return lisp_text(token);
    auto keyword = prompt->match_keyword(token);
    if (!keyword && token.starts_with('_')) keyword = prompt->match_keyword(token.substr(1));
    if (keyword && !(prompt->accept.number && reads_as_number(token))) return input(Input::keyword(*keyword));
    if (prompt->accept.point) {
        if (auto m = typed_modifier(token, *prompt)) return *m;
        return deliver_text_token(token, *prompt);
    }
    return input(Input::typed(std::string(token)));
}

// A token at a point prompt: typed coordinates in the current UCS (the world
// while that UCS is tilted or mirrored), or a distance along the rubber band.
Done Session::deliver_text_token(std::string_view token, const Prompt& p) {
    DocState* doc = active_mut();
    const doc::Drawing* d = doc != nullptr ? doc->drawing.get() : nullptr;
    const doc::Space sp = space();
    const UcsFrame current = d != nullptr ? ucs::current(*d, sp).frame : UcsFrame::world();
    const UcsFrame frame = ucs::input_frame(current);
    if (doc != nullptr && frame != current && !doc->tilt_notice_shown) {
        doc->tilt_notice_shown = true;
        echo("The current UCS is tilted out of the XY plane; points are read and shown in the World UCS for now.");
    }
    const AngleSettings angles = ucs::angle_settings(d, sp);
    if (const auto pt = prompt::parse_point_in(token, last_point, angles, frame)) {
        last_polar = prompt::parse_polar_text(token, angles);
        return input(Input::at(*pt));
    }
    const auto dist = units::parse_distance(token);
    if (dist && std::isfinite(*dist) && !p.accept.number && p.base) {
        const geom::Vec2 b = *p.base;
        const double dx = cursor.x - b.x, dy = cursor.y - b.y;
        const double len = std::hypot(dx, dy);
        const geom::Vec2 at = len > 1e-9 && std::isfinite(len) ? geom::Vec2{b.x + *dist * dx / len, b.y + *dist * dy / len}
                                                               : geom::Vec2{b.x + *dist, b.y};
        return input(Input::at(at));
    }
    return input(Input::typed(std::string(token)));
}

std::vector<std::string> Session::script_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (line.ends_with('\r')) line.remove_suffix(1);
        std::u32string cps = ostrel::base::to_utf32(line);
        while (!cps.empty() && cps.back() != U' ' && ostrel::base::is_unicode_space(cps.back())) cps.pop_back();
        lines.push_back(ostrel::base::to_utf8(cps));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

Done Session::script(std::string_view text) {
    if (in_script_)
        return std::unexpected(
            EngineError::invalid_params("script", "a script is already running; nested scripts are not supported"));
    in_script_ = true;
    Done result;
    for (const std::string& line : script_lines(text)) {
        if (ostrel::base::trim_unicode(line).starts_with(';')) continue;
        result = input_line(line, true);
        if (!result) break;
    }
    in_script_ = false;
    return result;
}

std::vector<std::string> Session::recent_commands(std::size_t max) const {
    std::vector<std::string> ids;
    for (auto it = history_.rbegin(); it != history_.rend() && ids.size() < max; ++it) {
        if (it->size() <= 8 || !it->starts_with("Command: ")) continue;
        const cmd::CommandSpec* row = cmd::find_command(ostrel::base::trim_unicode(std::string_view(*it).substr(9)));
        if (row != nullptr && std::find(ids.begin(), ids.end(), row->id) == ids.end()) ids.emplace_back(row->id);
    }
    return ids;
}

}  // namespace quorvane::engine
