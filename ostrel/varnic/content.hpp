// The writer of one PDF content stream's operators. Every drawing operation is isolated
// in "q" ... "Q" with its own "cm" and "gs", so no state leaks between operations. It
// also collects what the stream needs besides its bytes: named resources, bounds,
// conformance findings and whether it applies a soft mask.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/varnic/graphics_state.hpp"
#include "ostrel/varnic/paint.hpp"
#include "ostrel/varnic/resources.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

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
    void set_color(const Color& c, bool stroke);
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
    bool exact_stroke_bounds_ = false;
    Limits limits_;
};

}  // namespace ostrel::varnic
