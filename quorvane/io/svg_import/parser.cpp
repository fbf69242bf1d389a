#include "quorvane/io/svg_import/parser.hpp"

#include <fmt/format.h>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/svg_import/finite.hpp"

namespace quorvane::io::svg_read {

namespace {

struct LeftOutText {
    const char* one;
    const char* many;
};

constexpr LeftOutText LEFT_OUT_TEXTS[] = {
    {"text", "texts"},
    {"raster image", "raster images"},
    {"`<use>` copy", "`<use>` copies"},
    {"`<style>` sheet (its class rules aren't applied)", "`<style>` sheets (their class rules aren't applied)"},
    {"rectangle with rounded corners (drawn square)", "rectangles with rounded corners (drawn square)"},
};

std::uint64_t cost_of(const doc::EntityKind& kind) {
    if (const auto* p = std::get_if<doc::LwPolyline>(&kind)) return p->vertices.size();
    if (const auto* s = doc::kind_if<geom::Spline>(kind)) return s->control.size();
    return 1;
}

}  // namespace

Parser::Parser() : drawing_(doc::Drawing::new_metric()) {}

std::expected<void, std::string> Parser::parse(std::string_view text) {
    // The walk's own error texts are never shown when the handler stopped it:
    // the handler's first error is the result.
    std::optional<std::string> held;
    auto walked = nd::visit(text, [&](const nd::Event& ev) -> std::expected<void, std::string> {
        std::expected<void, std::string> r =
            std::holds_alternative<nd::Event::Layer>(ev.kind) ? on_layer(std::get<nd::Event::Layer>(ev.kind).name)
                                                              : on_shape(std::get<nd::Shape>(ev.kind));
        if (!r) {
            held = std::move(r.error());
            return std::unexpected(std::string("stopped by the import"));
        }
        return {};
    });
    if (held) return std::unexpected(std::move(*held));
    if (!walked) return std::unexpected(std::move(walked.error()));
    for (std::size_t k = 0; k < left_out_.size(); ++k) left_out_[k] = walked->skipped[k];
    return {};
}

std::expected<void, std::string> Parser::on_layer(const std::string& name) {
    // The drawing treats names that differ only in letter case as one layer,
    // so such a name (or one of the template's own layers) reuses its record.
    if (const doc::Layer* existing = drawing_.layer(name)) {
        layer_records_.insert_or_assign(name, existing->name);
        return {};
    }
    doc::Layer layer = doc::Layer::make(name);
    layer.color = color::Color::index(static_cast<std::uint8_t>(next_color_));
    next_color_ = next_color_ % 7 + 1;
    drawing_.layers.push_back(std::move(layer));
    layer_records_.insert_or_assign(name, name);
    return {};
}

std::expected<void, std::string> Parser::on_shape(const nd::Shape& shape) {
    m_ = shape.transform;
    const auto record = layer_records_.find(shape.layer);
    layer_ = record != layer_records_.end() ? record->second : shape.layer;
    using P = nd::Primitive;
    return std::visit(
        [&](const auto& prim) -> std::expected<void, std::string> {
            using T = std::decay_t<decltype(prim)>;
            if constexpr (std::is_same_v<T, P::Rect>) {
                doc::LwPolyline pl;
                pl.closed = true;
                for (const auto& [x, y] : {std::pair{prim.x, prim.y}, std::pair{prim.x + prim.width, prim.y},
                                           std::pair{prim.x + prim.width, prim.y + prim.height},
                                           std::pair{prim.x, prim.y + prim.height}})
                    pl.vertices.push_back(geom::PolyVertex{map(x, y)});
                return add(std::move(pl));
            } else if constexpr (std::is_same_v<T, P::Line>) {
                const geom::Vec2 a = map(prim.x1, prim.y1);
                const geom::Vec2 b = map(prim.x2, prim.y2);
                return add(doc::Line{{a.x, a.y, 0.0}, {b.x, b.y, 0.0}});
            } else if constexpr (std::is_same_v<T, P::Poly>) {
                doc::LwPolyline pl;
                pl.closed = prim.closed;
                pl.vertices.reserve(prim.points.size());
                for (const auto& p : prim.points) pl.vertices.push_back(geom::PolyVertex{map(p.x, p.y)});
                return add(std::move(pl));
            } else if constexpr (std::is_same_v<T, P::Circle>) {
                return add_rounded(prim.cx, prim.cy, prim.r, prim.r);
            } else if constexpr (std::is_same_v<T, P::Ellipse>) {
                return add_rounded(prim.cx, prim.cy, prim.rx, prim.ry);
            } else {
                return map_shape(prim.subpaths);
            }
        },
        shape.primitive.kind);
}

std::expected<void, std::string> Parser::add(doc::EntityKind kind) {
    if (++entities_ > MAX_ENTITIES) return std::unexpected(fmt::format("SVG: more than {} elements", MAX_ENTITIES));
    const std::uint64_t cost = cost_of(kind);
    if (budget_ < cost) return std::unexpected(std::string("SVG: too much generated geometry"));
    budget_ -= cost;
    if (!geometry_finite(kind)) {
        ++invalid_;
        return {};
    }
    doc::Common common;
    common.layer = layer_;
    if (auto added = drawing_.add(doc::Space::model(), std::move(common), std::move(kind)); !added)
        return std::unexpected(added.error().message());
    return {};
}

std::vector<std::string> Parser::notes() const {
    std::vector<std::string> out;
    std::string list;
    for (std::size_t k = 0; k < left_out_.size(); ++k) {
        if (left_out_[k] == 0) continue;
        if (!list.empty()) list += ", ";
        const LeftOutText& t = LEFT_OUT_TEXTS[k];
        list += fmt::format("{} {}", left_out_[k], left_out_[k] == 1 ? t.one : t.many);
    }
    if (!list.empty()) out.push_back("SVG: Quorvane doesn't read these yet, so they were left out: " + list);
    if (invalid_ == 1) {
        out.emplace_back("SVG: 1 shape was left out as invalid: its coordinates or size are too large to represent");
    } else if (invalid_ > 1) {
        out.push_back(fmt::format(
            "SVG: {} shapes were left out as invalid: their coordinates or size are too large to represent", invalid_));
    }
    return out;
}

}  // namespace quorvane::io::svg_read
