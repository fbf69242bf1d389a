// Errors of operations on a drawing and of the program's own data files.
//
// The engine turns these into its own error and shows message() to the user:
// the system's display text ("no such layer `A`", "the plot style table file
// is too large"), fragments by design.
#pragma once

#include <string>
#include <variant>

#include "quorvane/doc/store/handle.hpp"

namespace quorvane::doc {

class DocError {
public:
    struct NoLayer {
        std::string name;
        bool operator==(const NoLayer&) const = default;
    };
    struct NoBlock {
        std::string name;
        bool operator==(const NoBlock&) const = default;
    };
    struct NoEntity {
        Handle handle;
        bool operator==(const NoEntity&) const = default;
    };
    struct Other {
        std::string message;
        bool operator==(const Other&) const = default;
    };
    using Value = std::variant<NoLayer, NoBlock, NoEntity, Other>;

    DocError(Value v) : value_(std::move(v)) {}

    static DocError no_layer(std::string name) { return DocError{NoLayer{std::move(name)}}; }
    static DocError no_block(std::string name) { return DocError{NoBlock{std::move(name)}}; }
    static DocError no_entity(Handle h) { return DocError{NoEntity{h}}; }
    static DocError other(std::string message) { return DocError{Other{std::move(message)}}; }

    const Value& value() const { return value_; }
    std::string message() const;

    bool operator==(const DocError&) const = default;

private:
    Value value_;
};

}  // namespace quorvane::doc
