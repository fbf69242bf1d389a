// The writer of one PDF content stream's operators. Every drawing operation is isolated
// in "q" ... "Q" with its own "cm" and "gs", so no state leaks between operations. It
// also collects what the stream needs besides its bytes: named resources, bounds,
// conformance findings and whether it applies a soft mask.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/varnic/font.hpp"
#include "ostrel/varnic/glyph.hpp"
#include "ostrel/varnic/graphics_state.hpp"
#include "ostrel/varnic/paint.hpp"
#include "ostrel/varnic/resources.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;
class FontContainer;

// One operand of a content operator.
struct Operand {
    enum class Kind : std::uint8_t { Number, Name, Raw } kind;
    float number = 0;
    std::string_view text;
    Operand(float v) : kind(Kind::Number), number(v) {}
    Operand(int v) : kind(Kind::Number), number(static_cast<float>(v)) {}
    static Operand name(std::string_view n) { return Operand(Kind::Name, n); }
    static Operand raw(std::string_view r) { return Operand(Kind::Raw, r); }

private:
    Operand(Kind k, std::string_view t) : kind(k), text(t) {}
};

// The estimated box of a glyph run: the font box at the start and every pen position.
Rect glyphs_bbox(std::span<const VarnicGlyph> glyphs, const Font& font, float x, float y, float font_size);

class ContentBuilder {
public:
    ContentBuilder(Transform base, bool exact_stroke_bounds, bool pretty);

    Stream finish(SerializeContext& ctx) &&;

    void draw_path(const Path& path, const std::optional<Fill>& fill,
                   const std::optional<Stroke>& stroke, SerializeContext& ctx, ChunkContainer& cc);
    void push_clip_path(const Path& path, FillRule rule);
    void pop_clip();
    void content_save_state();
    void set_fill_opacity(float a);
    void set_stroke_opacity(float a);
    void set_blend_mode(BlendMode m);
    void content_set_fill_properties(const Fill& f, SerializeContext& ctx, ChunkContainer& cc);
    void content_set_stroke_properties(const Stroke& s, SerializeContext& ctx, ChunkContainer& cc);
    void content_draw_path(const Path& path);

    // Writes a run of shaped glyphs as PDF text. `invisible` writes the text layer only
    // (render mode 3), for runs whose shapes are drawn as paths.
    void draw_glyphs(const std::optional<Fill>& fill, const std::optional<Stroke>& stroke,
                     std::array<std::uint8_t, 3> context_color, float x, float y, float font_size,
                     std::span<const VarnicGlyph> glyphs, const Font& font, std::string_view text,
                     bool invisible, SerializeContext& ctx, ChunkContainer& cc);

    // Paints a registered image into (0, 0)-(w, h) of the current user space.
    void draw_image(Ref image, float w, float h, SerializeContext& ctx, ChunkContainer& cc);
    // Paints a registered shading over the current clip.
    void draw_shading(Ref shading, SerializeContext& ctx, ChunkContainer& cc);
    // Places a finished stream as a form XObject, with `params` merged for the placement.
    void draw_xobject(Ref xobject, const Rect& bounds, const ExtGState& params, SerializeContext& ctx,
                      ChunkContainer& cc);
    void set_soft_mask_used() { soft_mask_ = true; }

    // Optional content sections.
    void begin_marked_optional_content(Ref group);
    bool end_marked_optional_content();

    GraphicsStates& graphics_states() { return states_; }
    void expand_bbox(const Rect& r);
    std::string register_resource(ResourceKind k, Ref r) { return resources_.register_resource(k, r); }

    // Raw operator writing, shared with text and placement drawing.
    void operation(std::initializer_list<Operand> operands, std::string_view op);
    // Runs `draw` between "q" and "Q" with the current transform and parameters.
    template <class F>
    void isolated(const std::optional<Rect>& bounds, const ExtGState& params, SerializeContext& ctx,
                  ChunkContainer& cc, F&& draw) {
        begin_isolated(bounds, params, ctx, cc);
        draw();
        end_isolated();
    }
    std::size_t nesting() const { return nesting_; }
    const std::string& bytes() const { return content_; }

private:
    void begin_isolated(const std::optional<Rect>& bounds, const ExtGState& params,
                        SerializeContext& ctx, ChunkContainer& cc);
    void end_isolated();
    void save_counted();
    void set_color(const RegularColor& c, bool stroke);
    void set_solid(const Color& c, bool stroke, SerializeContext& ctx, ChunkContainer& cc);
    void set_paint(const Paint& p, float opacity, const Rect& bounds, bool stroke, SerializeContext& ctx,
                   ChunkContainer& cc);
    struct Span;
    void write_span(float& x, float& y, const Span& span, std::span<const VarnicGlyph> glyphs, int mode,
                    float font_size, FontContainer& fc, std::array<std::uint8_t, 3> color, std::string_view text,
                    bool reversed, SerializeContext& ctx);
    void show_string(std::string& out, const std::string& codes);
    void write_token(std::string_view t);
    void number(float v);

    ResourceDictionaryBuilder resources_;
    std::string content_;
    std::size_t nesting_ = 0;
    bool pretty_ = false;
    GraphicsStates states_;
    std::vector<std::uint8_t> oc_stack_;
    std::set<ValidationKind> findings_;
    Transform base_;
    std::optional<Rect> bbox_;
    bool soft_mask_ = false;
    Rect paint_bounds_{0, 0, 1, 1};  // the drawn object's box, for gradient masks
    bool exact_stroke_bounds_ = false;
    Limits limits_;
};

}  // namespace ostrel::varnic
