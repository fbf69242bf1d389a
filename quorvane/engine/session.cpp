#include "quorvane/engine/session.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/log.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/guard.hpp"
#include "quorvane/engine/snap/tracking.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;

constexpr std::string_view LOG_TARGET = "quorvane_engine";

const doc::HVal* header_value(const doc::Drawing& d, std::string_view name) { return d.header.get(name); }

std::optional<std::string> header_text(const doc::Drawing& d, std::string_view name) {
    const doc::HVal* v = header_value(d, name);
    if (v == nullptr || !v->is_str()) return std::nullopt;
    return *v->get_str();
}

// An integer, a real, or a text that reads as a number once trimmed.
std::optional<double> header_number(const doc::Drawing& d, std::string_view name) {
    const doc::HVal* v = header_value(d, name);
    if (v == nullptr || v->is_point()) return std::nullopt;
    std::optional<double> out;
    if (v->is_str()) out = doc::HVal::str(std::string(ostrel::base::trim_unicode(*v->get_str()))).as_f64();
    else out = v->as_f64();
    if (!out || !std::isfinite(*out)) return std::nullopt;
    return out;
}

color::Color color_of(const doc::Drawing& d) {
    const doc::HVal* v = header_value(d, "CECOLOR");
    const auto n = v != nullptr ? v->as_i64() : std::nullopt;
    if (n == 0) return color::Color::by_block();
    if (n && *n >= 1 && *n <= 255) return color::Color::index(static_cast<std::uint8_t>(*n));
    return color::Color::by_layer();
}

doc::Lineweight lineweight_of(const doc::Drawing& d) {
    const doc::HVal* v = header_value(d, "CELWEIGHT");
    const auto n = v != nullptr ? v->as_i64() : std::nullopt;
    if (!n) return doc::Lineweight::ByLayer;
    const auto w = static_cast<std::int16_t>(*n);
    if (w == -3) return doc::Lineweight::Default;
    if (w == -2) return doc::Lineweight::ByBlock;
    if (w >= 0 && w <= 211) return doc::Lineweight::mm100(static_cast<std::uint16_t>(w));
    return doc::Lineweight::ByLayer;
}

bool takes_thickness(const doc::EntityKind& k) {
    using A = doc::EntityKind::Alt;
    switch (k.index()) {
        case A::LineKind:
        case A::PointKind:
        case A::CircleKind:
        case A::ArcKind:
        case A::LwPolylineKind:
        case A::SolidKind: return true;
        default: return false;
    }
}

// Model space and every layout's paper space; block definitions are not counted.
std::uint64_t entity_count(const doc::Drawing& d) {
    std::uint64_t n = d.model.len();
    for (const auto& l : d.layouts) n += l.paper.len();
    return n;
}

}  // namespace

Running::Running() = default;
Running::Running(Running&&) noexcept = default;
Running& Running::operator=(Running&&) noexcept = default;
Running::~Running() = default;

Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

std::optional<std::size_t> Session::active_index() const {
    return active_ < docs_.size() ? std::optional(active_) : std::nullopt;
}

const DocState* Session::active() const { return active_ < docs_.size() ? &docs_[active_] : nullptr; }
DocState* Session::active_mut() { return active_ < docs_.size() ? &docs_[active_] : nullptr; }

DocState* Session::document(std::uint64_t uid) {
    for (auto& d : docs_)
        if (d.uid == uid) return &d;
    return nullptr;
}

std::expected<DocState*, EngineError> Session::state_mut() {
    DocState* d = active_mut();
    if (d == nullptr) return std::unexpected(EngineError::no_active_document());
    return d;
}

std::expected<doc::Drawing*, EngineError> Session::doc_mut() {
    DocState* d = active_mut();
    if (d == nullptr) return std::unexpected(EngineError::no_active_document());
    // Another holder (undo, autosave, a rebuild) keeps its drawing; we change a copy.
    if (d->drawing.use_count() == 1 && d->drawing.get() == d->writable) return const_cast<doc::Drawing*>(d->writable);
    auto copy = std::make_shared<doc::Drawing>(*d->drawing);
    doc::Drawing* out = copy.get();
    d->drawing = std::move(copy);
    d->writable = out;
    return out;
}

doc::Space Session::space() const {
    const DocState* d = active();
    return d != nullptr ? d->edit_space() : doc::Space::model();
}

double Session::pixel_size() const {
    const DocState* d = active();
    const double height = d != nullptr ? d->view().height : 10.0;
    return height / std::max(canvas_size.second, 1.0);
}

std::vector<doc::Handle> Session::selection() const {
    const DocState* d = active();
    return d != nullptr ? d->selection : std::vector<doc::Handle>{};
}

void Session::set_selection(std::vector<doc::Handle> handles) {
    DocState* d = active_mut();
    if (d == nullptr) return;
    std::vector<doc::Handle> unique;
    for (const auto h : handles)
        if (std::find(unique.begin(), unique.end(), h) == unique.end()) unique.push_back(h);
    d->selection = std::move(unique);
}

doc::Common Session::current_common() const {
    doc::Common c;
    const DocState* s = active();
    if (s == nullptr) return c;
    const doc::Drawing& d = *s->drawing;
    c.layer = header_text(d, "CLAYER").value_or("0");
    c.color = color_of(d);
    c.linetype = header_text(d, "CELTYPE").value_or("ByLayer");
    c.lineweight = lineweight_of(d);
    c.ltscale = header_number(d, "CELTSCALE").value_or(1.0);
    c.plot_style = header_text(d, "CPLOTSTYLE").value_or("ByLayer");
    return c;
}

std::expected<doc::Handle, EngineError> Session::add_entity(doc::EntityKind kind) {
    doc::Common c = current_common();
    const DocState* s = active();
    if (s == nullptr) return std::unexpected(EngineError::no_active_document());
    const doc::Space target = s->edit_space();
    const doc::Drawing& before = *s->drawing;
    if (const doc::HVal* rgb = header_value(before, "CECOLOR_RGB"))
        if (const auto v = rgb->as_i64())
            c.color = color::Color::true_color(static_cast<std::uint8_t>((*v >> 16) & 255),
                                               static_cast<std::uint8_t>((*v >> 8) & 255),
                                               static_cast<std::uint8_t>(*v & 255));
    if (takes_thickness(kind)) c.thickness = header_number(before, "THICKNESS").value_or(0.0);
    auto d = doc_mut();
    if (!d) return std::unexpected(d.error());
    auto h = (*d)->add(target, std::move(c), std::move(kind));
    if (!h) return std::unexpected(EngineError::from(h.error()));
    return *h;
}

void Session::mark_saved() {
    if (DocState* d = active_mut()) d->saved = d->drawing;
}

void Session::touch() {
    if (DocState* d = active_mut()) ++d->revision;
}

void Session::echo(std::string_view line) {
    std::string text = edition_text(line);
    log::at(log::Level::Debug, LOG_TARGET, "{}", text);
    history_.push_back(std::move(text));
    if (history_.size() > HISTORY_CAP)
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(HISTORY_DROP));
}

std::expected<std::optional<std::string>, EngineError> Session::exchange(bool forward) {
    DocState* d = active_mut();
    if (d == nullptr) return std::unexpected(EngineError::no_active_document());
    std::vector<Snapshot>& from = forward ? d->redo : d->undo;
    if (from.empty()) return std::nullopt;
    Snapshot step = std::move(from.back());
    from.pop_back();
    Snapshot inverse = d->swap_in(std::move(step));
    std::string label = inverse.label;
    // Straight onto the other stack: an exchange is no new step.
    (forward ? d->undo : d->redo).push_back(std::move(inverse));
    return label;
}

void Session::echo_lines(std::string_view text) {
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (line.ends_with('\r')) line.remove_suffix(1);
        echo(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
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
                        {"title", d.title}});
    }
    const auto name = running();
    json selected = json::array();
    for (const auto h : selection()) selected.push_back(fmt::format("{:X}", h.value));
    return json{{"documents", std::move(docs)},
                {"prompt", prompt_text()},
                {"running", name ? json(ostrel::base::to_ascii_lower(*name)) : json(nullptr)},
                {"selection", std::move(selected)},
                {"settings", json::parse(settings.to_json().dump())}};
}

}  // namespace quorvane::engine
