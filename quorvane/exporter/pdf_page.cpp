#include "quorvane/exporter/pdf_page.hpp"

#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <set>

#include "ostrel/base/utf8.hpp"
#include "quorvane/base/check.hpp"
#include "quorvane/exporter/pdf_draw.hpp"
#include "quorvane/exporter/pdf_links.hpp"
#include "quorvane/exporter/pdf_state.hpp"
#include "quorvane/exporter/pdf_text.hpp"
#include "quorvane/exporter/sheet.hpp"
#include "quorvane/exporter/space_list.hpp"

namespace quorvane::exporter::pdf {

namespace vn = ostrel::varnic;
using vn::write::WriteError;

namespace {

std::string first_chars(std::string_view s) { return std::string(ostrel::base::utf8_prefix(s, TEXT_LIMIT)); }

std::string sheet_name(const doc::Space& space) { return space.is_model() ? "Model" : *space.layout; }

Failure io_failure(io::IoError e) { return Failure{std::move(e)}; }

// A copy in which every layer that is off but not frozen is on, when off
// layers are to be written and there is such a layer.
std::optional<doc::Drawing> showing_off_layers(const doc::Drawing& drawing, const PdfOptions& options) {
    if (!options.layers || !options.off_layers) return std::nullopt;
    const bool any = std::any_of(drawing.layers.begin(), drawing.layers.end(),
                                 [](const doc::Layer& l) { return !l.on && !l.frozen; });
    if (!any) return std::nullopt;
    doc::Drawing copy = drawing;
    for (doc::Layer& l : copy.layers)
        if (!l.frozen) l.on = true;
    return copy;
}

class DocumentWriter {
public:
    DocumentWriter(const doc::Drawing& drawing, const doc::Drawing& drawn, const PdfOptions& options, bool geometry,
                   std::uint64_t point_limit)
        : drawing_(drawing), drawn_(drawn), options_(options), fonts_(!geometry),
          links_(build_links(drawing, options)), point_limit_(point_limit) {}

    std::expected<void, Failure> start(const std::vector<SheetItem>& sheets) {
        std::string title = options_.title;
        if (title.empty() && !sheets.empty()) {
            const doc::Space& first = sheets.front().space;
            const doc::Layout* l = first.is_model() ? nullptr : find_layout(drawing_, *first.layout);
            title = l != nullptr ? l->name : sheet_name(first);
        }
        vn::write::DocumentMeta meta;
        meta.creator = "Tirvano";
        meta.producer = "Tirvano";
        meta.title = first_chars(title);
        vn::SerializeSettings settings;
        settings.compress_content_streams = options_.compress;
        writer_.emplace(vn::write::Writer::new_with_language(std::move(settings), std::move(meta), std::nullopt));
        return {};
    }

    std::expected<void, Failure> sheet(const SheetItem& item) {
        auto space = resolve_space(drawing_, item.space);
        if (!space) return std::unexpected(io_failure(space.error()));
        const PdfOptions o = with_saved_setup(drawing_, *space, item.options);
        auto page = page_for(drawing_, *space, o);
        if (!page) return std::unexpected(io_failure(page.error()));
        const Sheet sh = sheet_of(drawing_, *page);
        BuildSettings build;
        build.plot = true;
        build.point_limit = point_limit_;
        build.plot_styles = plot_style_for(drawing_, page->plot_style_table);
        build.lineweights = o.lineweights.value_or(space->is_model() ? true : page->lineweights);
        build.transparency = o.plot_transparency.value_or(page->plot_transparency);
        const std::optional<geom::Bounds2> window =
            o.window && !o.window->is_empty() ? o.window : std::nullopt;
        const bool fitting = is_fitted(*space, o);
        const double first = fitting ? fit_scale(sh.area, window ? *window : drawing_.extents(*space))
                                     : o.scale.value_or(1.0);
        double tolerance = 0.05 / sh.unit / std::max(first, 1e-300);
        if (!std::isfinite(tolerance) || !(tolerance > 0.0)) tolerance = 0.001;
        build.tolerance = tolerance;
        build.view_height = window ? window->height() : 0.0;
        render::DisplayList list = build_space(drawn_, *space, build);
        truncated_ = truncated_ || list.truncated;

        const geom::Bounds2 area = window ? *window : list.bounds;
        PageState state;
        std::optional<Placement> placed;
        if (fitting) {
            state.map.scale = fit_scale(sh.area, area);
            placed = placement(window ? doc::Space::model() : *space, area, true, sh, o);
        } else {
            state.map.scale = o.scale.value_or(1.0);
            if (window || space->is_model()) placed = placement(window ? doc::Space::model() : *space, area, false, sh, o);
        }
        if (placed) {
            state.map.source = placed->source;
            state.map.target = placed->target;
        }
        apply_pens(list, sh.unit * state.map.scale);
        state.map.points_per_unit = sh.unit * POINTS_PER_MM;
        const double width = sh.size.x * state.map.points_per_unit, height = sh.size.y * state.map.points_per_unit;
        state.clip = placed ? geom::Bounds2{{sh.area.min.x * state.map.points_per_unit, sh.area.min.y * state.map.points_per_unit},
                                            {sh.area.max.x * state.map.points_per_unit, sh.area.max.y * state.map.points_per_unit}}
                            : geom::Bounds2{{0.0, 0.0}, {width, height}};
        if (o.layers) make_groups(list);
        state.groups = &groups_;
        state.fonts = &fonts_;
        const std::vector<PlotText> texts = plot_texts(list);
        state.texts = index_texts(texts, list.prims.size());
        const std::vector<PageLink> links = place_links(list, state, links_, budget_);

        const float w = static_cast<float>(width), h = static_cast<float>(height);
        if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0.0f) || !(h > 0.0f))
            return std::unexpected(io_failure(io::IoError{"the sheet has no area"}));
        vn::PageSettings ps = vn::PageSettings::with_size(w, h);
        ps.label.prefix = first_chars(sheet_name(*space));
        vn::Page pdf_page = writer_->document().start_page(ps);
        annotate(pdf_page, links, h);
        {
            vn::Surface surface = pdf_page.surface();
            surface.push_transform(vn::Transform::row(1, 0, 0, -1, 0, h));
            auto clip = rect_path(state.clip.min.x, state.clip.min.y, state.clip.max.x, state.clip.max.y);
            if (clip && surface.push_clip_path(*clip, vn::FillRule::NonZero)) {
                auto drawn = draw_primitives(list, state, surface);
                surface.pop();
                if (!drawn)
                    return std::unexpected(io_failure(io::IoError{"PDF export failed: " + drawn.error().message()}));
            }
            surface.pop();
        }
        pdf_page.finish();
        ++pages_;
        return {};
    }

    std::expected<Output, Failure> finish() {
        if (pages_ == 1 && !groups_.empty()) writer_->document().set_show_layers_panel(true);
        auto bytes = std::move(*writer_).finish();
        writer_.reset();
        if (!bytes) return std::unexpected(Failure{std::move(bytes.error())});
        Output out;
        out.bytes = std::move(*bytes);
        note_truncated(out, truncated_);
        return out;
    }

private:
    void make_groups(const render::DisplayList& list) {
        std::set<std::uint32_t> seen;
        std::vector<std::uint32_t> used;
        for (std::uint32_t index : list.layers) {
            if (index >= drawing_.layers.size() || used.size() >= GROUP_LIMIT) continue;
            if (seen.insert(index).second) used.push_back(index);
        }
        for (std::uint32_t index : used) {
            if (groups_.size() >= GROUP_LIMIT) break;
            if (groups_.contains(index)) continue;
            const doc::Layer& layer = drawing_.layers[index];
            groups_.emplace(index, writer_->document().add_optional_content_group(first_chars(layer.name), layer.on));
        }
    }

    const doc::Drawing& drawing_;
    const doc::Drawing& drawn_;
    const PdfOptions& options_;
    std::optional<vn::write::Writer> writer_;
    Fonts fonts_;
    std::map<std::uint32_t, vn::OcgId> groups_;
    std::vector<PdfLink> links_;
    std::uint64_t budget_ = ANNOTATION_BUDGET;
    std::uint64_t point_limit_;
    std::size_t pages_ = 0;
    bool truncated_ = false;
};

std::expected<Output, Failure> write_all(const doc::Drawing& drawing, const std::vector<SheetItem>& sheets,
                                         const PdfOptions& options, bool geometry, std::uint64_t point_limit) {
    const std::optional<doc::Drawing> shown = showing_off_layers(drawing, options);
    DocumentWriter w(drawing, shown ? *shown : drawing, options, geometry, point_limit);
    if (auto s = w.start(sheets); !s) return std::unexpected(s.error());
    for (const SheetItem& item : sheets)
        if (auto s = w.sheet(item); !s) return std::unexpected(s.error());
    return w.finish();
}

}  // namespace

io::IoError Failure::into_io() const {
    if (const auto* io = std::get_if<io::IoError>(&error)) return *io;
    return io::IoError{"PDF export failed: " + std::get<WriteError>(error).message()};
}

bool Failure::is_text_failure() const {
    const auto* w = std::get_if<WriteError>(&error);
    if (w == nullptr) return false;
    if (w->kind == WriteError::Kind::Internal) return true;
    return w->library && w->library->kind == vn::VarnicError::Kind::Font;
}

std::expected<Output, Failure> write_pdf(const doc::Drawing& drawing, const std::vector<SheetItem>& sheets,
                                         const PdfOptions& options, bool text_as_geometry, std::uint64_t point_limit) {
    try {
        return write_all(drawing, sheets, options, text_as_geometry, point_limit);
    } catch (const std::exception& e) {
        return std::unexpected(Failure{WriteError::internal(e.what())});
    } catch (...) {
        return std::unexpected(Failure{WriteError::internal("non-string panic payload")});
    }
}

}  // namespace quorvane::exporter::pdf
