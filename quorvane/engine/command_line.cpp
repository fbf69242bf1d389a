// Typed lines: a word starts a command, and while LINE runs each line is a point
// ("x,y", or "@dx,dy" from the last point) until Enter ends it.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include <cmath>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

std::optional<double> number(std::string_view s) {
    s = ostrel::base::trim_ascii(s);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<geom::Vec2> typed_point(std::string_view text, std::optional<geom::Vec2> last) {
    const bool relative = !text.empty() && text.front() == '@';
    if (relative) text.remove_prefix(1);
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto x = number(text.substr(0, comma));
    auto y = number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    geom::Vec2 p{*x, *y};
    if (relative) p = p + last.value_or(geom::Vec2{0, 0});
    return p;
}

}  // namespace

Done Session::command_line(std::string_view raw) {
    const std::string_view line = ostrel::base::trim_ascii(raw);
    if (line_) {
        echo(fmt::format("{} {}", prompt_text(), line));
        if (line.empty()) {
            line_.reset();
            return {};
        }
        auto p = typed_point(line, line_->last);
        if (!p) {
            EngineError e{"line", "Point or option keyword required."};
            echo(e.message());
            return std::unexpected(e);
        }
        if (line_->last) {
            const nlohmann::json args{{"from", {line_->last->x, line_->last->y}}, {"to", {p->x, p->y}}};
            if (auto r = execute("line", args); !r) {
                echo(r.error().message());
                line_.reset();
                return std::unexpected(r.error());
            }
        }
        line_->last = *p;
        return {};
    }
    if (line.empty()) return {};
    echo(fmt::format("Command: {}", line));
    const std::string word = ostrel::base::to_ascii_upper(line);
    if (word == "LINE" || word == "L") {
        if (auto d = drawing_for("line"); !d) {
            echo(d.error().message());
            return std::unexpected(d.error());
        }
        line_ = LinePrompt{};
        return {};
    }
    const cmd::CommandSpec* spec = cmd::find_command(line);
    if (spec == nullptr) {
        EngineError e{std::string(line), fmt::format("Unknown command \"{}\". Press F1 for help.", word)};
        echo(e.message());
        return std::unexpected(e);
    }
    auto r = spec->run(*this, nlohmann::json::object());
    if (!r) {
        echo(r.error().message());
        return std::unexpected(r.error());
    }
    return {};
}

}  // namespace quorvane::engine
