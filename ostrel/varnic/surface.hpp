// The drawing interface of one content stream (a page, or content drawn inside the
// library). It holds the current fill and stroke and a stack of pushed state, and
// forwards each drawing call to the content builder on top of its builder stack.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel/varnic/content.hpp"
#include "ostrel/varnic/image.hpp"
#include "ostrel/varnic/mask.hpp"
#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/optional_content.hpp"
#include "ostrel/varnic/paint.hpp"
#include "ostrel/varnic/tagging.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

class Surface {
public:
    using FinishHook = std::function<void(Stream, std::uint32_t)>;
    Surface(SerializeContext& ctx, ChunkContainer& cc, Transform root, bool exact_bounds, FinishHook hook,
            std::optional<std::size_t> tagged_page = std::nullopt);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void set_fill(std::optional<Fill> f) { fill_ = std::move(f); }
    void set_stroke(std::optional<Stroke> s) { stroke_ = std::move(s); }
    void set_location(std::uint64_t location);

    void push_transform(const Transform& t);
    // A clip fill needs a path: an empty one is refused rather than written as a clip
    // that readers treat differently.
    std::expected<void, VarnicError> push_clip_path(const Path& path, FillRule rule);
    void push_blend_mode(BlendMode m);
    // What is drawn until the matching pop goes through the soft mask, or into a group.
    void push_mask(Mask m);
    void push_group(bool isolated, bool knockout);
    void pop();

    // Non-finite geometry is refused: it cannot be written as PDF numbers.
    std::expected<void, VarnicError> draw_path(const Path& path);

    // An image into (0, 0)-(w, h) of the current space, its top row at y = 0.
    void draw_image(const Image& image, float w, float h);

    // A run of shaped glyphs with the current fill and stroke; (x, y) is the pen start in
    // surface space. Glyph text ranges must lie on character boundaries of `text`.
    std::expected<void, VarnicError> draw_glyphs(float x, float y, float font_size,
                                                 std::span<const VarnicGlyph> glyphs, const Font& font,
                                                 std::string_view text);

    // Marked content for the structure tree: the identifier a tag tree leaf names, or
    // none when the document is not tagged. Each start needs its end_tagged.
    std::optional<PageTagIdentifier> start_tagged(std::string_view tag);
    void end_tagged();

    std::expected<void, VarnicError> start_optional_content(OcgId group);
    std::expected<void, VarnicError> end_optional_content();

    bool has_complex_fill_or_stroke() const;
    std::array<std::uint8_t, 3> context_color() const;

    // Hands the finished stream to the hook; also run by the destructor.
    void finish();

    ContentBuilder& current();
    SerializeContext& context() { return ctx_; }
    ChunkContainer& chunks() { return cc_; }

private:
    enum class Push : std::uint8_t { Transform, ClipPath, BlendMode, Mask, Group };
    struct PushData {
        Mask mask;
        bool isolated = false, knockout = false;
    };
    std::vector<PushData> push_data_;
    std::expected<void, VarnicError> check_paints() const;
    SerializeContext& ctx_;
    ChunkContainer& cc_;
    ContentBuilder root_;
    std::vector<ContentBuilder> sub_;
    std::vector<Push> pushes_;
    std::optional<Fill> fill_;
    std::optional<Stroke> stroke_;
    FinishHook hook_;
    std::optional<std::size_t> tagged_page_;
    std::uint32_t mcid_ = 0;
    std::uint32_t open_tags_ = 0;
    bool finished_ = false;
};

}  // namespace ostrel::varnic
