#include "quorvane/engine/engine_error.hpp"

#include <fmt/format.h>

#include "quorvane/doc/doc_error.hpp"

namespace quorvane::engine {
namespace {

std::string display(EngineError::Kind kind, const std::string& command, const std::string& detail) {
    using K = EngineError::Kind;
    switch (kind) {
        case K::UnknownCommand: return fmt::format("unknown command `{}`", command);
        case K::NotAvailable: return fmt::format("command `{}` is not available right now: {}", command, detail);
        case K::InvalidParams: return fmt::format("invalid parameters for `{}`: {}", command, detail);
        case K::NoActiveDocument: return "no active document";
        case K::Message: return detail;
        case K::Internal:
            return fmt::format("internal error in `{}` (the drawing was kept as it was): {}", command, detail);
    }
    return detail;
}

}  // namespace

std::string edition_text(std::string_view text) {
    constexpr std::string_view product = "Quorvane", edition = "Tirvano";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, product.size()) == product) {
            out += edition;
            i += product.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

EngineError::EngineError(Kind kind, std::string command, std::string detail)
    : kind_(kind), command_(std::move(command)), detail_(edition_text(detail)), display_(display(kind_, command_, detail_)) {}

EngineError::EngineError(std::string command, std::string_view text)
    : EngineError(Kind::Message, std::move(command), std::string(text)) {}

EngineError EngineError::unknown_command(std::string_view name) { return {Kind::UnknownCommand, std::string(name), ""}; }
EngineError EngineError::not_available(std::string_view command, std::string_view reason) {
    return {Kind::NotAvailable, std::string(command), std::string(reason)};
}
EngineError EngineError::invalid_params(std::string_view command, std::string_view message) {
    return {Kind::InvalidParams, std::string(command), std::string(message)};
}
EngineError EngineError::no_active_document() { return {Kind::NoActiveDocument, "", ""}; }
EngineError EngineError::text(std::string_view message) { return {Kind::Message, "", std::string(message)}; }
EngineError EngineError::internal(std::string_view command, std::string_view message) {
    return {Kind::Internal, std::string(command), std::string(message)};
}
EngineError EngineError::from(const doc::DocError& error) { return text(error.message()); }

}  // namespace quorvane::engine
