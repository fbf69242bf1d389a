#include "ostrel/varnic/front.hpp"

#include <exception>

#include <fmt/format.h>

#include "ostrel/base/check.hpp"
#include "ostrel/base/utf8.hpp"

namespace ostrel::varnic::write {
namespace {

std::optional<std::string> present(std::string s) {
    if (s.empty()) return std::nullopt;
    return s;
}

std::optional<std::string> present(std::optional<std::string> s) {
    if (!s || s->empty()) return std::nullopt;
    return s;
}

std::optional<std::vector<std::string>> present(std::vector<std::string> v) {
    if (v.empty()) return std::nullopt;
    return v;
}

// The first `n` characters (UTF-8 scalar values) of a text.
std::string first_chars(const std::string& s, std::size_t n) {
    return std::string(ostrel::base::utf8_prefix(s, n));
}

}  // namespace

WriteError WriteError::internal(const std::string& text) {
    WriteError e;
    e.kind = WriteError::Kind::Internal;
    e.text = first_chars(text, 1024);
    return e;
}

std::string WriteError::message() const {
    switch (kind) {
        case Kind::Configuration: return text;
        case Kind::Library: return library ? library->debug() : std::string();
        case Kind::Internal: return "PDF export failed internally: " + text;
        case Kind::FontTooLarge: return fmt::format("font exceeds the {}-byte embedding limit", 536870912);
        case Kind::BadVariationCoordinates:
            return fmt::format("font variation coordinates must be finite and number at most {}", 256);
        case Kind::FontAllocation: return "font data could not be allocated";
        case Kind::UnreadableFont: return "font could not be read for embedding";
        case Kind::UnreadablePrintProfile: return "the print profile is not a readable CMYK ICC profile";
    }
    return {};
}

Writer Writer::new_with_language(SerializeSettings settings, DocumentMeta info,
                                 std::optional<std::string> language) {
    Metadata m;
    m.creator = present(std::move(info.creator));
    m.producer = present(std::move(info.producer));
    m.authors = present(std::move(info.authors));
    m.keywords = present(std::move(info.keywords));
    m.title = present(std::move(info.title));
    m.subject = present(std::move(info.subject));
    m.creation_date = info.creation_date;
    m.modification_date = info.modification_date;
    m.language = present(std::move(language));
    auto doc = std::make_unique<Document>(std::move(settings));
    doc->set_metadata(std::move(m));
    return Writer(std::move(doc));
}

std::expected<std::string, WriteError> Writer::finish() && {
    try {
        auto r = std::move(*doc_).finish();
        if (r) return std::move(*r);
        WriteError e;
        e.kind = WriteError::Kind::Library;
        e.library = r.error();
        return std::unexpected(e);
    } catch (const std::exception& ex) {
        return std::unexpected(WriteError::internal(ex.what()));
    } catch (...) {
        return std::unexpected(WriteError::internal("non-string panic payload"));
    }
}

}  // namespace ostrel::varnic::write
