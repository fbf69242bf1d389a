// Attributes and attribute definitions.
//
// One record serves both: an attribute definition is an entity whose text
// value is the default, and each attribute a block reference carries is the
// same record without a handle or common properties of its own. A carried
// attribute keeps its geometry in drawing coordinates, apart from the
// reference's placement, and only the properties where it differs from the
// reference. A multiline attribute also keeps its formatted MText beside the
// plain value; when the value is edited alone, the value wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quorvane/base/record.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/styles/lineweight.hpp"
#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/doc/entities/text.hpp"
#include "quorvane/geom/mat.hpp"

namespace quorvane::doc {

// An attribute's own properties; an unset one means the reference's applies.
struct AttribProps {
    std::optional<std::string> layer{};
    std::optional<color::Color> color{};
    std::optional<std::string> linetype{};
    std::optional<Lineweight> lineweight{};

    // Nothing set, so nothing differs from the reference (and nothing is written).
    bool empty() const { return !layer && !color && !linetype && !lineweight; }

    // The reference's properties with the attribute's own put in; nothing is
    // resolved, so ByBlock stays ByBlock.
    Common over(const Common& reference) const;

    bool operator==(const AttribProps&) const = default;

    static constexpr std::string_view record_name = "AttribProps";
    static constexpr auto fields() {
        using record::skip_none;
        return record::fields(record::field("layer", &AttribProps::layer, skip_none),
                              record::field("color", &AttribProps::color, skip_none),
                              record::field("linetype", &AttribProps::linetype, skip_none),
                              record::field("lineweight", &AttribProps::lineweight, skip_none));
    }
};

struct AttribModes {
    // The value is confirmed when entered.
    bool verify = false;
    // The default value is taken without asking.
    bool preset = false;
    // The attribute keeps its position within the block.
    bool lock_position = false;

    // No flag set, so nothing is written.
    bool empty() const { return !verify && !preset && !lock_position; }

    bool operator==(const AttribModes&) const = default;

    static constexpr std::string_view record_name = "AttribModes";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("verify", &AttribModes::verify, dflt),
                              record::field("preset", &AttribModes::preset, dflt),
                              record::field("lockPosition", &AttribModes::lock_position, dflt));
    }
};

struct MultilineAttrib {
    MText mtext{};
    // The plain reading of the contents; equal to the attribute's value while
    // the formatted text is current.
    std::string read_as{};

    // A copy whose MText follows the matrix as an MText entity does.
    MultilineAttrib transformed(const geom::Mat3& m) const;

    bool operator==(const MultilineAttrib&) const = default;

    static constexpr std::string_view record_name = "MultilineAttrib";
    static constexpr auto fields() {
        return record::fields(record::field("mtext", &MultilineAttrib::mtext),
                              record::field("readAs", &MultilineAttrib::read_as));
    }
};

struct Attrib {
    // The attribute's name within its block.
    std::string tag{};
    // Its value is the attribute's value (a definition's default value).
    Text text{};
    bool invisible = false;
    bool constant = false;
    // Empty when there is none.
    std::string prompt{};
    AttribProps props{};
    std::optional<MultilineAttrib> multiline{};
    AttribModes modes{};

    // The MText to draw, measure, explode and write for a multiline attribute:
    // the stored one, or, when the value was edited as plain text, the stored
    // frame with the new value as its contents. None for a single-line attribute.
    std::optional<MText> multiline_text() const;

    // Moves the multiline part only; callers transform `text` themselves.
    void transform_multiline(const geom::Mat3& m);

    bool operator==(const Attrib&) const = default;

    static constexpr std::string_view record_name = "Attrib";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("tag", &Attrib::tag),
                              record::field("text", &Attrib::text),
                              record::field("invisible", &Attrib::invisible, dflt),
                              record::field("constant", &Attrib::constant, dflt),
                              record::field("prompt", &Attrib::prompt, dflt),
                              record::field("props", &Attrib::props, dflt | skip_none),
                              record::field("multiline", &Attrib::multiline, dflt | skip_none),
                              record::field("modes", &Attrib::modes, dflt | skip_none));
    }
};

}  // namespace quorvane::doc
