#include "quorvane/ui/control/render.hpp"

#include <fmt/format.h>

#include <cmath>

#include "ostrel/mime/base64.hpp"
#include "quorvane/base/atomic_write.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/file_guard.hpp"
#include "quorvane/render/line_raster.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/raster.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/control/params.hpp"

namespace quorvane::ui::control {
namespace {

using nlohmann::json;

constexpr double MIN_SIDE = 16, MAX_SIDE = 8192;

std::optional<render::Rgba> background_of(const json& params) {
    const auto text = text_param(params, "background").value_or("dark");
    if (text == "dark") return render::Rgba{33, 40, 48, 255};
    if (text == "white" || text == "paper") return render::Rgba{255, 255, 255, 255};
    if (text.size() == 7 && text[0] == '#') {
        unsigned v = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            const char c = text[i];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            v = v << 4 | static_cast<unsigned>(d);
        }
        return render::Rgba{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
    }
    return std::nullopt;
}

std::optional<geom::Vec2> pair_of(const json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    const double x = v[0].get<double>(), y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return geom::Vec2{x, y};
}

std::uint32_t side(double v) { return static_cast<std::uint32_t>(std::clamp(std::trunc(v), MIN_SIDE, MAX_SIDE)); }

}  // namespace

std::optional<geom::Bounds2> render_window(const json& params) {
    if (!params.is_object() || !params.contains("window")) return std::nullopt;
    const json& w = params["window"];
    if (!w.is_array() || w.size() != 2) return std::nullopt;
    const auto a = pair_of(w[0]), b = pair_of(w[1]);
    if (!a || !b) return std::nullopt;
    geom::Bounds2 box;
    box.min = {std::min(a->x, b->x), std::min(a->y, b->y)};
    box.max = {std::max(a->x, b->x), std::max(a->y, b->y)};
    const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y;
    if (!std::isfinite(dx) || !std::isfinite(dy) || dx <= 0 || dy <= 0) return std::nullopt;
    return box;
}

json render(CadApp& app, const json& params) {
    const double want_w = number_param(params, "width").value_or(1600);
    const double want_h = number_param(params, "height").value_or(1000);
    const engine::DocState* doc = app.session.active();
    if (doc == nullptr) return err("no drawing");
    const auto background = background_of(params);
    if (!background) return err("background must be \"dark\", \"white\", \"paper\" or \"#rrggbb\"");
    render::pipeline::SpaceBuild how;
    const render::DisplayList whole = render::pipeline::build_model(*doc->drawing, render::pipeline::Options{}, how);
    geom::Bounds2 box = whole.bounds;
    if (auto window = render_window(params)) box = *window;
    const auto view = render::raster::View::fit(box.min, box.max, side(want_w), side(want_h), render_window(params) ? 0.0 : 0.05);
    // Built again at the picture's pixel size, so that text meshes and dense hatches follow it.
    render::pipeline::Options options;
    options.pixel_size = 1.0 / view.scale;
    const render::DisplayList list = render::pipeline::build_model(*doc->drawing, options, how);
    render::raster::RasterOptions ro;
    ro.background = {background->r, background->g, background->b};
    auto png = render::raster::render_png(list, view, ro);
    if (!png) return err("render failed");
    json reply{{"bytes", png->size()},
               {"height", view.height},
               {"pngBase64", ostrel::mime::base64::encode(*png)},
               {"truncated", list.truncated},
               {"width", view.width}};
    if (auto path = text_param(params, "path")) {
        auto target = engine::file_guard::check_write(*path);
        if (!target) return err(target.error().message());
        const auto created = missing_folder(*target);
        if (auto written = write_atomic_making_folders(*target, *png); !written) return err(written.error().message());
        reply["path"] = *path;
        if (created) reply["createdFolder"] = created->string();
    }
    return ok(std::move(reply));
}

}  // namespace quorvane::ui::control
