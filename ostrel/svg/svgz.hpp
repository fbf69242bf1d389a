// Inflating gzip-compressed SVG. Compressed input can claim any size, so the
// output is bounded while it is produced, member by member, and never grows
// past the caller's limit by more than one byte.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace ostrel::svg::svgz {

struct InflateError {
    enum class Kind { TooLarge, Damaged, CompressedTwice };
    Kind kind = Kind::Damaged;
    std::string detail;  // the decompressor's own text for damaged data

    std::string message() const;
};

// The document bytes: the input itself when it does not start as gzip data,
// else the output of its members in order.
std::expected<std::string, InflateError> inflate(std::span<const std::byte> bytes, std::size_t limit);

}  // namespace ostrel::svg::svgz
