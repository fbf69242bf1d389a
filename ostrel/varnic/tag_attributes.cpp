#include "ostrel/varnic/tag_attributes.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {
namespace {

// Opens the "A" array and each owner's dictionary at its first entry, so an element
// without attributes gets no "A" and an owner without entries no dictionary.
class OwnerDicts {
public:
    explicit OwnerDicts(Chunk& c) : c_(c) {}
    Chunk& entry(std::string_view owner, std::string_view key) {
        if (!array_open_) {
            c_.key("A");
            c_.begin_array();
            array_open_ = true;
        }
        if (owner != owner_) {
            if (!owner_.empty()) c_.end_dict();
            c_.begin_dict();
            c_.key("O");
            c_.name(owner);
            owner_ = owner;
        }
        c_.key(key);
        return c_;
    }
    void finish() {
        if (!owner_.empty()) c_.end_dict();
        if (array_open_) c_.end_array();
    }

private:
    Chunk& c_;
    bool array_open_ = false;
    std::string_view owner_;
};

constexpr std::array<std::string_view, 9> kNumbering = {"None", "Disc", "Circle", "Square", "Decimal",
                                                         "LowerRoman", "UpperRoman", "LowerAlpha", "UpperAlpha"};
constexpr std::array<std::string_view, 3> kScope = {"Row", "Column", "Both"};
constexpr std::array<std::string_view, 5> kPlacement = {"Block", "Inline", "Before", "Start", "End"};
constexpr std::array<std::string_view, 3> kWritingMode = {"LrTb", "RlTb", "TbRl"};
constexpr std::array<std::string_view, 10> kBorderStyle = {"None", "Hidden", "Solid", "Dashed", "Dotted",
                                                           "Double", "Groove", "Ridge", "Inset", "Outset"};
constexpr std::array<std::string_view, 4> kTextAlign = {"Start", "Center", "End", "Justify"};
constexpr std::array<std::string_view, 4> kBlockAlign = {"Before", "Middle", "After", "Justify"};
constexpr std::array<std::string_view, 3> kInlineAlign = {"Start", "Center", "End"};
constexpr std::array<std::string_view, 4> kDecoration = {"None", "Underline", "Overline", "LineThrough"};
constexpr std::array<int, 7> kOrientation = {0, 0, 90, -90, 180, -180, 270};  // the first is Auto

template <std::size_t N, class E>
std::string_view name_of(const std::array<std::string_view, N>& names, E v) {
    return names[static_cast<std::size_t>(v)];
}

void rgb(Chunk& c, Rgb8 v) {
    c.begin_array();
    for (std::uint8_t x : {v.r, v.g, v.b}) c.real(x / 255.0f);
    c.end_array();
}

// One value when all four sides agree, else before, after, start, end.
template <class T, class W>
void sides(Chunk& c, const Sides<T>& s, W&& write) {
    if (s.uniform()) {
        write(c, s.before);
        return;
    }
    c.begin_array();
    for (const T& v : {s.before, s.after, s.start, s.end}) write(c, v);
    c.end_array();
}

void real_or_list(Chunk& c, const std::vector<float>& v) {
    if (v.size() == 1) {
        c.real(v.front());
        return;
    }
    c.begin_array();
    for (float x : v) c.real(x);
    c.end_array();
}

void list_and_table(OwnerDicts& a, const TagGroup& g, SerializeContext& ctx) {
    const PdfVersion v = ctx.settings().pdf_version;
    if (g.list_numbering) a.entry("List", "ListNumbering").name(name_of(kNumbering, *g.list_numbering));
    if (g.summary && v >= PdfVersion::Pdf17) a.entry("Table", "Summary").text(*g.summary);
    if (g.scope) {
        if (v >= PdfVersion::Pdf15) a.entry("Table", "Scope").name(name_of(kScope, *g.scope));
        else if (*g.scope == TableHeaderScope::Row)
            ctx.register_validation_error(ValidationError::newer_version(VersionedFeature::TableHeaderScope, g.location));
    }
    if (g.headers && v >= PdfVersion::Pdf15) {
        Chunk& c = a.entry("Table", "Headers");
        c.begin_array();
        for (const auto& h : *g.headers) c.literal(std::string(h.begin(), h.end()));
        c.end_array();
    }
    if (g.row_span) a.entry("Table", "RowSpan").integer(*g.row_span);
    if (g.col_span) a.entry("Table", "ColSpan").integer(*g.col_span);
}

std::expected<void, VarnicError> layout(OwnerDicts& a, const LayoutAttributes& l, SerializeContext& ctx) {
    const PdfVersion v = ctx.settings().pdf_version;
    const bool v15 = v >= PdfVersion::Pdf15, v16 = v >= PdfVersion::Pdf16;
    auto real = [&](const char* key, const std::optional<float>& x, bool allowed = true) {
        if (x && allowed) a.entry("Layout", key).real(*x);
    };
    auto color = [&](const char* key, const std::optional<Rgb8>& x) {
        if (x && v15) rgb(a.entry("Layout", key), *x);
    };
    auto reals = [&](const char* key, const std::optional<Sides<float>>& x) {
        if (x && v15) sides(a.entry("Layout", key), *x, [](Chunk& c, float f) { c.real(f); });
    };
    auto styles = [&](const char* key, const std::optional<Sides<BorderStyle>>& x) {
        if (x && v15) sides(a.entry("Layout", key), *x, [](Chunk& c, BorderStyle s) { c.name(name_of(kBorderStyle, s)); });
    };
    if (l.placement) a.entry("Layout", "Placement").name(name_of(kPlacement, *l.placement));
    if (l.writing_mode) a.entry("Layout", "WritingMode").name(name_of(kWritingMode, *l.writing_mode));
    if (l.bbox) {
        const LayoutBox& b = *l.bbox;
        if (b.page_index >= ctx.page_list.size())
            return std::unexpected(VarnicError::usage(
                fmt::format("tag tree contains bounding box with page index {}, but document only has {} pages",
                            b.page_index, ctx.page_list.size())));
        const float h = ctx.page_list[b.page_index].height;
        a.entry("Layout", "BBox").rect(b.left, h - b.bottom, b.right, h - b.top);
    }
    real("Width", l.width);
    real("Height", l.height);
    color("BackgroundColor", l.background_color);
    if (l.border_color && v15) sides(a.entry("Layout", "BorderColor"), *l.border_color, rgb);
    styles("BorderStyle", l.border_style);
    reals("BorderThickness", l.border_thickness);
    reals("Padding", l.padding);
    color("Color", l.color);
    real("SpaceBefore", l.space_before);
    real("SpaceAfter", l.space_after);
    real("StartIndent", l.start_indent);
    real("EndIndent", l.end_indent);
    real("TextIndent", l.text_indent);
    if (l.text_align) a.entry("Layout", "TextAlign").name(name_of(kTextAlign, *l.text_align));
    if (l.block_align) a.entry("Layout", "BlockAlign").name(name_of(kBlockAlign, *l.block_align));
    if (l.inline_align) a.entry("Layout", "InlineAlign").name(name_of(kInlineAlign, *l.inline_align));
    styles("TBorderStyle", l.t_border_style);
    reals("TPadding", l.t_padding);
    real("BaselineShift", l.baseline_shift);
    if (l.line_height) {
        Chunk& c = a.entry("Layout", "LineHeight");
        switch (l.line_height->kind) {
            case LineHeight::Kind::Normal: c.name("Normal"); break;
            case LineHeight::Kind::Auto: c.name("Auto"); break;
            case LineHeight::Kind::Value: c.real(l.line_height->value); break;
        }
    }
    color("TextDecorationColor", l.text_decoration_color);
    real("TextDecorationThickness", l.text_decoration_thickness, v15);
    if (l.text_decoration_type && v15)
        a.entry("Layout", "TextDecorationType").name(name_of(kDecoration, *l.text_decoration_type));
    if (l.glyph_orientation_vertical && v15) {
        Chunk& c = a.entry("Layout", "GlyphOrientationVertical");
        if (*l.glyph_orientation_vertical == GlyphOrientation::Auto) c.name("Auto");
        else c.integer(kOrientation[static_cast<std::size_t>(*l.glyph_orientation_vertical)]);
    }
    if (l.column_count && v16) a.entry("Layout", "ColumnCount").integer(*l.column_count);
    if (l.column_gap && !l.column_gap->empty() && v16) real_or_list(a.entry("Layout", "ColumnGap"), *l.column_gap);
    if (l.column_widths && !l.column_widths->empty() && v16)
        real_or_list(a.entry("Layout", "ColumnWidths"), *l.column_widths);
    return {};
}

}  // namespace

std::expected<void, VarnicError> write_tag_attributes(Chunk& c, const TagGroup& g, SerializeContext& ctx) {
    OwnerDicts a(c);
    list_and_table(a, g, ctx);
    auto ok = layout(a, g.layout, ctx);
    a.finish();
    return ok;
}

}  // namespace ostrel::varnic
