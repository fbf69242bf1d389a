// A streaming XML reader over UTF-8 text, for documents that come from
// outside. It hands the caller start tags, empty-element tags and end tags with
// their attributes already unescaped and normalised, and checks that the
// document is well formed.
//
// It never reads anything but the given text: external entities and DTDs are
// not loaded, and a document that declares entities of its own is refused, so
// that no input can make it expand text beyond what it holds. Nesting depth and
// the length of attribute values are bounded as well. A text without any
// markup (an empty file) reads as a document without elements.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel::xml {

struct Attribute {
    std::string_view name;   // as written, prefix included
    std::string_view value;  // unescaped and normalised
};

// The attributes of one tag in document order.
using Attributes = std::span<const Attribute>;

// The value of the attribute named exactly `name`, or none.
std::optional<std::string_view> find(Attributes attrs, std::string_view name);

// What the caller does with each tag. A text returned stops the reading, and
// reaches the caller of read unchanged.
class Handler {
public:
    virtual ~Handler() = default;
    virtual std::optional<std::string> start(std::string_view name, Attributes attrs) = 0;
    virtual std::optional<std::string> empty(std::string_view name, Attributes attrs) = 0;
    virtual std::optional<std::string> end(std::string_view name) = 0;
};

inline constexpr std::size_t MAX_DEPTH = 4096;
inline constexpr std::size_t MAX_ATTRIBUTE_BYTES = 32u << 20;

struct ReadError {
    // True when the handler stopped the reading; the text is then its own.
    bool from_handler = false;
    std::string text;
};

std::expected<void, ReadError> read(std::string_view text, Handler& handler);

}  // namespace ostrel::xml
