// Conformance levels (PDF/A parts 1 to 4, PDF/UA-1), the PDF versions, and the problems
// a written document can have against those levels. A problem is recorded while writing
// and only a chosen level turns it into a failure when the document is finished.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/varnic/hash.hpp"

namespace ostrel::varnic {

enum class PdfVersion : std::uint8_t { Pdf14, Pdf15, Pdf16, Pdf17, Pdf20 };
std::string_view version_text(PdfVersion v);  // "1.4" ... "2.0"

enum class Archival : std::uint8_t { A1_A, A1_B, A2_A, A2_B, A2_U, A3_A, A3_B, A3_U, A4, A4F, A4E };
enum class Accessibility : std::uint8_t { UA1 };

struct Validators {
    std::optional<Archival> a;
    std::optional<Accessibility> ua;
    bool operator==(const Validators&) const = default;
};

enum class EmbedError : std::uint8_t { Existence, MissingDate, MissingDescription, MissingMimeType };
enum class VersionedFeature : std::uint8_t {
    StructureOrderTabbing, HeaderFooterArtifactSubtypes, TableHeaderScope, OptionalContent
};

// The 31 kinds, in their fixed order.
enum class ValidationKind : std::uint8_t {
    TooLongString, TooLongName, TooLongArray, TooLongDictionary, TooLargeFloat,
    TooManyIndirectObjects, TooHighQNestingLevel, ContainsPostScript, MissingCMYKProfile,
    InconsistentSeparationFallback, ContainsNotDefGlyph, NoCodepointMapping,
    InvalidCodepointMapping, UnicodePrivateArea, RestrictedLicense, NoDocumentLanguage,
    NoDocumentTitle, MissingAltText, MissingHeadingTitle, MissingDocumentOutline,
    MissingAnnotationAltText, MissingDocumentDate, Transparency, ImageInterpolation,
    OverprintModeIccCmyk, PdfxVersionWithoutExtensionSchema, EmbeddedFile, MissingTagging,
    EmbeddedPDF, RequiresNewerPdfVersion, OptionalContent
};
inline constexpr int kValidationKindCount = 31;
std::string_view kind_name(ValidationKind k);

// One reported problem with what it carries; fields a kind does not carry stay default.
struct ValidationError {
    ValidationKind kind = ValidationKind::TooLongString;
    std::uint64_t location = 0;  // 0: none
    std::string colorant;        // InconsistentSeparationFallback
    std::string font;            // font kinds: the font's PostScript name
    Hash128 font_id;             // font kinds: the font's content hash
    std::uint32_t glyph = 0;
    char32_t character = 0;
    std::string text;
    EmbedError embed = EmbedError::Existence;
    VersionedFeature feature = VersionedFeature::StructureOrderTabbing;
    bool operator==(const ValidationError&) const = default;

    static ValidationError of(ValidationKind k, std::uint64_t location = 0) {
        ValidationError e;
        e.kind = k;
        e.location = location;
        return e;
    }
    static ValidationError newer_version(VersionedFeature f, std::uint64_t location = 0) {
        ValidationError e = of(ValidationKind::RequiresNewerPdfVersion, location);
        e.feature = f;
        return e;
    }
    std::string debug() const;
};

// Which of the chosen levels forbid the error; none when no chosen level does.
std::optional<Validators> prohibits(const Validators& chosen, const ValidationError& e);

class XmpWriter;
// The identification of the chosen levels in the XMP packet.
void write_validators_xmp(const Validators& v, XmpWriter& xmp);

}  // namespace ostrel::varnic
