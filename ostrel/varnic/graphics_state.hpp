// Graphics-state parameters that content operators cannot set directly (alpha, blend
// mode, soft mask, overprint), as shared copy-on-write records, and the stack of
// (transform, record) pairs a content builder keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/geometry.hpp"
#include "ostrel/varnic/hash.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

enum class BlendMode : std::uint8_t {
    Normal, Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, HardLight,
    SoftLight, Difference, Exclusion, Hue, Saturation, Color, Luminosity
};
std::string_view blend_mode_name(BlendMode m);

struct ExtGStateRecord {
    std::optional<float> non_stroking_alpha;
    std::optional<float> stroking_alpha;
    std::optional<BlendMode> blend_mode;
    std::optional<Ref> mask;
    std::optional<bool> fill_overprint;
    std::optional<bool> stroke_overprint;
    std::optional<std::uint8_t> overprint_mode;
    bool operator==(const ExtGStateRecord&) const = default;
};

class ExtGState {
public:
    ExtGState();
    ExtGState non_stroking_alpha(float a) &&;
    ExtGState stroking_alpha(float a) &&;
    ExtGState blend_mode(BlendMode m) &&;
    ExtGState mask_ref(Ref r) &&;
    bool empty() const;
    const ExtGStateRecord& record() const { return *rec_; }
    ExtGStateRecord& make_mut();
    Hash128 digest() const;
    // Registers the record through the document cache and gives its object number.
    Ref register_in(SerializeContext& ctx, ChunkContainer& cc) const;

private:
    std::shared_ptr<ExtGStateRecord> rec_;
};

struct GraphicsState {
    Transform transform;
    ExtGState ext;
};

class GraphicsStates {
public:
    GraphicsStates();
    void save() { stack_.push_back(stack_.back()); }
    void restore();
    void transform(const Transform& t);
    void combine(const ExtGState& other);
    const GraphicsState& current() const { return stack_.back(); }
    std::size_t depth() const { return stack_.size(); }

private:
    std::vector<GraphicsState> stack_;
};

}  // namespace ostrel::varnic
