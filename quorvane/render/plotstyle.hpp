// One plot style table applied during a render build: the colour, width, pen
// and linetype each styled primitive is drawn with. Built once per build,
// before any entity is drawn, and only read afterwards, so any number of
// threads may share it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/plot/plot_style.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/render/ctx.hpp"
#include "quorvane/render/display.hpp"
#include "quorvane/render/ink.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::render::plotstyle {

struct Solid {
    bool operator==(const Solid&) const = default;
};
// No override, solid, or the linetype to draw with.
using LinetypeOverride = std::variant<std::monostate, Solid, doc::Linetype>;

struct Styled {
    Ink ink;
    float width = 0.0f;
};

class Styler {
public:
    Styler(const doc::Drawing& drawing, std::shared_ptr<const doc::plotstyle::PlotStyleTable> table);

    // The entity's style in a named table; none for colour-dependent tables.
    std::optional<std::size_t> named_index(const Ctx& ctx, const doc::Common& common) const;
    pen::Pen pen(const Ink& ink, std::optional<std::size_t> style) const;
    Styled apply(const Ink& ink, std::optional<std::size_t> style, bool lineweights, float width) const;
    LinetypeOverride linetype(const Ink& ink, std::optional<std::size_t> style) const;

    bool named() const { return table_->kind == doc::plotstyle::PlotStyleKind::Named; }

private:
    std::optional<std::size_t> style_of(const Ink& ink, std::optional<std::size_t> style) const;
    std::optional<std::size_t> index_of(std::string_view name) const;
    std::optional<std::size_t> index_or_normal(std::string_view name) const;

    std::vector<LinetypeOverride> linetypes_;
    std::shared_ptr<const doc::plotstyle::PlotStyleTable> table_;
};

}  // namespace quorvane::render::plotstyle
