// The library's error: one value per failed document, with the text a user reads.
// Conformance findings are not errors until a chosen level forbids them; then they are
// reported together as the Validation kind.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/varnic/validation.hpp"

namespace ostrel::varnic {

enum class LimitError : std::uint8_t { TooLargeFloat, TooLongArray, TooLongDictionary };

struct VarnicError {
    enum class Kind : std::uint8_t {
        Poisoned, MissingGroupCmykProfile, MixedMeshColorSpaces, UnknownOptionalContentGroup,
        UnbalancedOptionalContent, InvalidAnnotationGeometry, InvalidDestination,
        InvalidPageBox, Font, Validation, Limit, DuplicateNamedDestination, DuplicateTagId,
        UnknownTagId, Image, SixteenBitImage,
        // Checked misuse of the drawing interface: a sentence in `text`.
        Usage
    };

    Kind kind = Kind::Poisoned;
    std::uint64_t location = 0;  // 0: none
    std::uint64_t page = 0;      // InvalidDestination, InvalidPageBox: 0-based index
    std::string text;            // Font, Image, DuplicateNamedDestination, Usage
    std::vector<std::uint8_t> tag_id;
    LimitError limit = LimitError::TooLargeFloat;
    std::vector<std::pair<ValidationError, Validators>> errors;

    static VarnicError of(Kind k, std::uint64_t location = 0) {
        VarnicError e;
        e.kind = k;
        e.location = location;
        return e;
    }
    static VarnicError usage(std::string sentence) {
        VarnicError e = of(Kind::Usage);
        e.text = std::move(sentence);
        return e;
    }
    std::string message() const;
    std::string debug() const;
};

std::string_view limit_message(LimitError l);

}  // namespace ostrel::varnic
