// The engine's error: every JSON command returns a value or one of these, and so
// does every session operation that can fail. Its display text is one complete
// sentence that the command line, dialogs, the control server and the assistant
// show as they are. The edition shows its own name wherever the product's would
// appear in a reason or message; command ids and names are shown as given.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::doc {
class DocError;
}

namespace quorvane::engine {

// The edition's name replaces the product word in every text the user sees.
std::string edition_text(std::string_view text);

class EngineError {
public:
    enum class Kind { UnknownCommand, NotAvailable, InvalidParams, NoActiveDocument, Message, Internal };

    // A plain message; `command` names the command it came from (may be empty).
    EngineError(std::string command, std::string_view text);

    static EngineError unknown_command(std::string_view name);
    static EngineError not_available(std::string_view command, std::string_view reason);
    static EngineError invalid_params(std::string_view command, std::string_view message);
    static EngineError no_active_document();
    static EngineError text(std::string_view message);
    static EngineError internal(std::string_view command, std::string_view message);
    static EngineError from(const doc::DocError& error);

    Kind kind() const { return kind_; }
    const std::string& command() const { return command_; }
    // The reason, message or text the variant carries, after the edition rename.
    const std::string& detail() const { return detail_; }
    // The display text.
    const std::string& message() const { return display_; }
    bool operator==(const EngineError&) const = default;

private:
    EngineError(Kind kind, std::string command, std::string detail);

    Kind kind_;
    std::string command_;
    std::string detail_;
    std::string display_;
};

}  // namespace quorvane::engine
