#include "quorvane/engine/session.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <atomic>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/commands.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;

std::uint64_t next_uid() {
    static std::atomic<std::uint64_t> uid{1};
    return uid.fetch_add(1);
}

std::size_t entity_count(const doc::Drawing& d) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : d.model) ++n;
    return n;
}

}  // namespace

void Session::add_document(std::string name, std::shared_ptr<const doc::Drawing> drawing) {
    DocState state;
    state.uid = next_uid();
    state.name = std::move(name);
    state.saved = drawing;
    state.drawing = std::move(drawing);
    docs_.push_back(std::move(state));
    active_ = docs_.size() - 1;
    ++generation_;
}

void Session::new_drawing(bool metric) {
    auto d = std::make_shared<const doc::Drawing>(metric ? doc::Drawing::new_metric() : doc::Drawing::bare());
    add_document(fmt::format("Drawing{}", docs_.size() + 1), std::move(d));
}

std::expected<std::shared_ptr<const doc::Drawing>, EngineError> Session::drawing_for(std::string_view command) const {
    if (docs_.empty()) return std::unexpected(EngineError{std::string(command), "No drawing is open."});
    return docs_[active_].drawing;
}

Done Session::commit(std::shared_ptr<const doc::Drawing> changed) {
    if (docs_.empty()) return std::unexpected(EngineError{"", "No drawing is open."});
    docs_[active_].drawing = std::move(changed);
    ++docs_[active_].revision;
    return {};
}

void Session::mark_saved() {
    if (!docs_.empty()) docs_[active_].saved = docs_[active_].drawing;
}

JsonResult Session::execute(std::string_view command, const json& args) {
    const cmd::CommandSpec* spec = cmd::find_command(command);
    if (spec == nullptr)
        return std::unexpected(EngineError{std::string(command), fmt::format("Unknown command \"{}\".", command)});
    return spec->run(*this, args);
}

void Session::echo(std::string_view line) { history_.push_back(edition_text(line)); }

void Session::cancel() {
    line_.reset();
    echo("*Cancel*");
}

Done Session::script(std::string_view text) {
    if (in_script_)
        return std::unexpected(EngineError{"script", "a script is already running; nested scripts are not supported"});
    in_script_ = true;
    Done result;
    std::size_t start = 0;
    while (start <= text.size() && result) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!(end == text.size() && line.empty())) result = command_line(line);
        start = end + 1;
    }
    in_script_ = false;
    return result;
}

std::optional<std::string> Session::running() const {
    if (line_) return std::string("LINE");
    return std::nullopt;
}

std::optional<Prompt> Session::current_prompt() const {
    if (!line_) return std::nullopt;
    Prompt p;
    p.text = line_->last ? "Specify next point:" : "Specify first point:";
    p.accept = Accept{.point = true, .enter = line_->last.has_value()};
    return p;
}

std::string Session::prompt_text() const {
    auto p = current_prompt();
    return p ? p->text : "Command:";
}

json Session::summary() const {
    json docs = json::array();
    for (std::size_t i = 0; i < docs_.size(); ++i) {
        const DocState& d = docs_[i];
        docs.push_back({{"active", i == active_},
                        {"blockEditor", false},
                        {"dirty", d.dirty()},
                        {"entities", entity_count(*d.drawing)},
                        {"index", i},
                        {"path", d.path ? json(*d.path) : json(nullptr)},
                        {"revision", d.revision},
                        {"title", d.name}});
    }
    return json{{"documents", std::move(docs)},
                {"prompt", prompt_text()},
                {"running", running() ? json(*running()) : json(nullptr)},
                {"selection", json::array()},
                {"settings", json::object()}};
}

}  // namespace quorvane::engine
