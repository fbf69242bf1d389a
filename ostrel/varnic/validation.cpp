#include "ostrel/varnic/validation.hpp"

#include <array>

#include <fmt/format.h>

#include "ostrel/varnic/xmp.hpp"

namespace ostrel::varnic {
namespace {

using Mask = std::uint16_t;  // bit n: archival level n; bit 11: UA1
constexpr Mask bit(Archival a) { return Mask(1u << static_cast<int>(a)); }
constexpr Mask kA1 = bit(Archival::A1_A) | bit(Archival::A1_B);
constexpr Mask kA2 = bit(Archival::A2_A) | bit(Archival::A2_B) | bit(Archival::A2_U);
constexpr Mask kA3 = bit(Archival::A3_A) | bit(Archival::A3_B) | bit(Archival::A3_U);
constexpr Mask kA4 = bit(Archival::A4) | bit(Archival::A4F) | bit(Archival::A4E);
constexpr Mask kAllA = kA1 | kA2 | kA3 | kA4;
constexpr Mask kUA = Mask(1u << 11);
constexpr Mask kLevelA = bit(Archival::A1_A) | bit(Archival::A2_A) | bit(Archival::A3_A);

// The whole policy: which levels forbid each kind, in kind order. EmbeddedFile is
// decided by its detail below.
constexpr std::array<Mask, kValidationKindCount> kForbidden = {
    kA1 | kA2 | kA3,                                                        // TooLongString
    kA1 | kA2 | kA3,                                                        // TooLongName
    kA1,                                                                    // TooLongArray
    kA1,                                                                    // TooLongDictionary
    kA1,                                                                    // TooLargeFloat
    kA1 | kA2 | kA3,                                                        // TooManyIndirectObjects
    kA1 | kA2 | kA3,                                                        // TooHighQNestingLevel
    kA1 | kA2 | kA3,                                                        // ContainsPostScript
    kAllA,                                                                  // MissingCMYKProfile
    kA2 | kA3 | kA4,                                                        // InconsistentSeparationFallback
    Mask(bit(Archival::A1_A) | kA2 | kA3 | kA4 | kUA),                      // ContainsNotDefGlyph
    Mask(bit(Archival::A1_A) | bit(Archival::A2_A) | bit(Archival::A2_U) | bit(Archival::A3_A) |
         bit(Archival::A3_U) | kA4 | kUA),                                  // NoCodepointMapping
    Mask(bit(Archival::A2_A) | bit(Archival::A2_U) | bit(Archival::A3_A) | bit(Archival::A3_U) |
         kA4 | kUA),                                                        // InvalidCodepointMapping
    Mask(bit(Archival::A2_A) | bit(Archival::A3_A) | kA4),                  // UnicodePrivateArea
    Mask(kAllA | kUA),                                                      // RestrictedLicense
    kLevelA,                                                                // NoDocumentLanguage
    kUA,                                                                    // NoDocumentTitle
    Mask(kLevelA | kUA),                                                    // MissingAltText
    kUA,                                                                    // MissingHeadingTitle
    kUA,                                                                    // MissingDocumentOutline
    Mask(kLevelA | kUA),                                                    // MissingAnnotationAltText
    kAllA,                                                                  // MissingDocumentDate
    kA1,                                                                    // Transparency
    kAllA,                                                                  // ImageInterpolation
    kA2 | kA3 | kA4,                                                        // OverprintModeIccCmyk
    kA1 | kA2 | kA3,                                                        // PdfxVersionWithoutExtensionSchema
    0,                                                                      // EmbeddedFile (by detail)
    Mask(kLevelA | kUA),                                                    // MissingTagging
    Mask(kAllA | kUA),                                                      // EmbeddedPDF
    kUA,                                                                    // RequiresNewerPdfVersion
    kA1,                                                                    // OptionalContent
};

Mask embed_forbidden(EmbedError e) {
    switch (e) {
        case EmbedError::Existence: return kA1 | kA2 | bit(Archival::A4);
        case EmbedError::MissingDate: return kA3;
        case EmbedError::MissingDescription: return Mask(kA3 | bit(Archival::A4) | kUA);
        case EmbedError::MissingMimeType: return kA3;
    }
    return 0;
}

constexpr std::array<std::string_view, kValidationKindCount> kNames = {
    "TooLongString", "TooLongName", "TooLongArray", "TooLongDictionary", "TooLargeFloat",
    "TooManyIndirectObjects", "TooHighQNestingLevel", "ContainsPostScript", "MissingCMYKProfile",
    "InconsistentSeparationFallback", "ContainsNotDefGlyph", "NoCodepointMapping",
    "InvalidCodepointMapping", "UnicodePrivateArea", "RestrictedLicense", "NoDocumentLanguage",
    "NoDocumentTitle", "MissingAltText", "MissingHeadingTitle", "MissingDocumentOutline",
    "MissingAnnotationAltText", "MissingDocumentDate", "Transparency", "ImageInterpolation",
    "OverprintModeIccCmyk", "PdfxVersionWithoutExtensionSchema", "EmbeddedFile",
    "MissingTagging", "EmbeddedPDF", "RequiresNewerPdfVersion", "OptionalContent"};

}  // namespace

std::string_view version_text(PdfVersion v) {
    static constexpr std::string_view kTexts[] = {"1.4", "1.5", "1.6", "1.7", "2.0"};
    return kTexts[static_cast<int>(v)];
}

std::string_view kind_name(ValidationKind k) { return kNames[static_cast<int>(k)]; }

std::string ValidationError::debug() const {
    std::string out(kind_name(kind));
    if (location != 0) out += fmt::format(" at location {}", location);
    return out;
}

std::optional<Validators> prohibits(const Validators& chosen, const ValidationError& e) {
    Mask m = e.kind == ValidationKind::EmbeddedFile ? embed_forbidden(e.embed)
                                                    : kForbidden[static_cast<int>(e.kind)];
    Validators out;
    if (chosen.ua && (m & kUA)) out.ua = Accessibility::UA1;
    if (chosen.a && (m & bit(*chosen.a))) out.a = chosen.a;
    if (!out.a && !out.ua) return std::nullopt;
    return out;
}

void write_validators_xmp(const Validators& v, XmpWriter& xmp) {
    if (v.a) {
        Archival a = *v.a;
        if (a <= Archival::A3_U) {
            xmp.pdfa_extension_schemas(v.ua.has_value());
            int part = a <= Archival::A1_B ? 1 : a <= Archival::A2_U ? 2 : 3;
            static constexpr char kConf[] = {'A', 'B', 'A', 'B', 'U', 'A', 'B', 'U'};
            xmp.property("pdfaid", "part", std::to_string(part));
            xmp.property("pdfaid", "conformance", std::string(1, kConf[static_cast<int>(a)]));
        } else {
            xmp.property("pdfaid", "part", "4");
            xmp.property("pdfaid", "rev", "2020");
            if (a == Archival::A4F) xmp.property("pdfaid", "conformance", "F");
            if (a == Archival::A4E) xmp.property("pdfaid", "conformance", "E");
        }
    }
    if (v.ua) xmp.property("pdfuaid", "part", "1");
}

}  // namespace ostrel::varnic
