// The thin front the program's PDF export writes through: it turns the export's
// document description into library metadata, owns the document while pages are drawn,
// and turns every failure of finishing, an internal one included, into a WriteError.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/varnic/document.hpp"

namespace ostrel::varnic::write {

struct DocumentMeta {
    std::string creator;
    std::string producer;
    std::vector<std::string> authors;
    std::vector<std::string> keywords;
    std::optional<std::string> title;
    std::optional<std::string> subject;
    std::optional<DateTime> creation_date;
    std::optional<DateTime> modification_date;
};

struct WriteError {
    enum class Kind : std::uint8_t {
        Configuration, Library, Internal, FontTooLarge, BadVariationCoordinates,
        FontAllocation, UnreadableFont, UnreadablePrintProfile
    };
    Kind kind = Kind::Internal;
    std::string text;  // Configuration, Internal
    std::optional<VarnicError> library;
    std::string message() const;
    // The error of a crash inside the library: its text, cut to 1024 characters.
    static WriteError internal(const std::string& text);
};

class Writer {
public:
    static Writer new_with_language(SerializeSettings settings, DocumentMeta info,
                                    std::optional<std::string> language);
    Document& document() { return *doc_; }
    std::expected<std::string, WriteError> finish() &&;

private:
    explicit Writer(std::unique_ptr<Document> d) : doc_(std::move(d)) {}
    std::unique_ptr<Document> doc_;
};

}  // namespace ostrel::varnic::write
