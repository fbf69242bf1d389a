#include "quorvane/doc/doc_error.hpp"

#include <fmt/format.h>

namespace quorvane::doc {

std::string DocError::message() const {
    struct Text {
        std::string operator()(const NoLayer& e) const { return fmt::format("no such layer `{}`", e.name); }
        std::string operator()(const NoBlock& e) const { return fmt::format("no such block `{}`", e.name); }
        std::string operator()(const NoEntity& e) const { return "no such entity " + e.handle.debug(); }
        std::string operator()(const Other& e) const { return e.message; }
    };
    return std::visit(Text{}, value_);
}

}  // namespace quorvane::doc
