// New and opened drawings become documents here, each with a first view that
// fits it, and a background opening is finished on the main thread.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/engine/read_file.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;


// The twist of the drawing's active viewport configuration, in [0, 2π).
double active_twist(const doc::Drawing& d) {
    for (const auto& c : d.vport_configs) {
        if (!ostrel::base::equals_ascii_nocase(c.name, "*Active")) continue;
        if (c.tiles.empty()) return 0.0;
        return geom::norm_angle(c.tiles.front().twist);
    }
    return 0.0;
}

std::optional<View> saved_view(const doc::Drawing& d, double twist) {
    const doc::HVal* ctr = d.header.get("VIEWCTR");
    const doc::HVal* size = d.header.get("VIEWSIZE");
    if (ctr == nullptr || !ctr->is_point() || size == nullptr) return std::nullopt;
    const auto h = size->as_f64();
    const geom::Vec3& c = *ctr->get_point();
    if (!h || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(*h) || !(*h > 1e-12)) return std::nullopt;
    return View{{c.x, c.y}, *h, twist};
}

std::optional<View> extents_view(const doc::Drawing& d, double twist, std::pair<double, double> canvas) {
    const geom::Bounds2 ext = d.extents(doc::Space::model());
    if (!(ext.max.x >= ext.min.x && ext.max.y >= ext.min.y)) return std::nullopt;
    const View::TwistedBox box = View::twisted_box(ext, twist);
    double fit = box.width * canvas.second / std::max(canvas.first, 1.0);
    if (std::isnan(fit)) fit = box.height;
    const double height = std::max(std::max(box.height, fit) * 1.1, 1e-6);
    View v{box.centre, height, twist};
    if (!std::isfinite(v.centre.x) || !std::isfinite(v.centre.y) || !std::isfinite(height)) return std::nullopt;
    return v;
}

}  // namespace

std::size_t Session::adopt(DocState state) {
    if (running_ != nullptr) cancel();
    docs_.push_back(std::move(state));
    active_ = docs_.size() - 1;
    ++doc_generation_;
    return active_;
}

bool Session::set_active(std::size_t index) {
    if (index >= docs_.size()) return false;
    if (index != active_) ++doc_generation_;
    active_ = index;
    return true;
}

std::size_t Session::new_drawing(bool metric) {
    ++untitled_count;
    doc::Drawing d = doc::Drawing::bare();
    if (metric) d = doc::Drawing::new_metric();
    else d.header = doc::Header::imperial();
    DocState state = DocState::make(std::make_shared<const doc::Drawing>(std::move(d)),
                                    fmt::format("Drawing{}", untitled_count));
    state.store_view(metric ? View{{210.0, 148.5}, 297.0, 0.0} : View{{6.0, 4.5}, 10.0, 0.0});
    return adopt(std::move(state));
}

std::size_t Session::open_drawing(std::shared_ptr<const doc::Drawing> drawing, std::string title,
                                  std::optional<std::string> path) {
    DocState state = DocState::make(std::move(drawing), std::move(title), std::move(path));
    const doc::Drawing& d = *state.drawing;
    const double twist = active_twist(d);
    if (auto v = saved_view(d, twist)) state.store_view(*v);
    else if (auto e = extents_view(d, twist, canvas_size)) state.store_view(*e);
    else state.store_view(state.view());
    return adopt(std::move(state));
}

void Session::add_document(std::string title, std::shared_ptr<const doc::Drawing> drawing,
                           std::optional<std::string> path) {
    (void)open_drawing(std::move(drawing), std::move(title), std::move(path));
}

JsonResult Session::finish_open(ReadFile file, const OpenStep& load_references) {
    const std::size_t before = docs_.size();
    try {
        const std::string title = std::filesystem::path(file.path_text).filename().string();
        const std::size_t index = open_drawing(file.drawing, title, file.doc_path);
        docs_[index].binary = file.binary;
        for (const auto& note : file.notes) echo(note);
        if (load_references) load_references(*this, index);
        const doc::Drawing& d = *docs_[index].drawing;
        const auto saved = d.header.saved_view();
        return json{{"index", index},
                    {"entities", static_cast<std::size_t>(d.model.len())},
                    {"warnings", file.notes.size()},
                    {"saved_view", saved.has_value()}};
    } catch (const std::exception&) {
        docs_.resize(std::min(before, docs_.size()));
        active_ = docs_.empty() ? 0 : std::min(active_, docs_.size() - 1);
        ++doc_generation_;
        return std::unexpected(EngineError::internal("open", "panic"));
    }
}

}  // namespace quorvane::engine
