#include "ostrel/varnic/error.hpp"

#include <fmt/format.h>

namespace ostrel::varnic {
namespace {

std::string at(std::uint64_t location) {
    return location == 0 ? std::string() : fmt::format(" at location {}", location);
}

std::string tag_debug(const std::vector<std::uint8_t>& id) {
    return fmt::format("TagId([{}])", fmt::join(id, ", "));
}

std::uint64_t page_number(std::uint64_t index) {
    return index == UINT64_MAX ? index : index + 1;
}

constexpr std::string_view kKindNames[] = {
    "Poisoned", "MissingGroupCmykProfile", "MixedMeshColorSpaces",
    "UnknownOptionalContentGroup", "UnbalancedOptionalContent", "InvalidAnnotationGeometry",
    "InvalidDestination", "InvalidPageBox", "Font", "Validation", "Limit",
    "DuplicateNamedDestination", "DuplicateTagId", "UnknownTagId", "Image", "SixteenBitImage",
    "Usage"};

}  // namespace

std::string_view limit_message(LimitError l) {
    switch (l) {
        case LimitError::TooLargeFloat: return "a float exceeded the maximum allowed size";
        case LimitError::TooLongArray: return "an array exceeded the maximum allowed length";
        case LimitError::TooLongDictionary:
            return "a dictionary exceeded the maximum allowed number of entries";
    }
    return "";
}

std::string VarnicError::message() const {
    switch (kind) {
        case Kind::Poisoned: return "document contains a failed page or surface";
        case Kind::MissingGroupCmykProfile:
            return "a CMYK group color space with no_device_cs needs a CMYK profile";
        case Kind::MixedMeshColorSpaces:
            return "a mesh gradient mixes color spaces that can't be written as one" + at(location);
        case Kind::UnknownOptionalContentGroup:
            return "an optional content group from another document was used" + at(location);
        case Kind::UnbalancedOptionalContent:
            return "optional content marks are not balanced" + at(location);
        case Kind::InvalidAnnotationGeometry:
            return "a link annotation has no finite bounding box" + at(location);
        case Kind::InvalidDestination:
            return fmt::format("a destination on page {} is not in the document or not finite",
                               page_number(page));
        case Kind::InvalidPageBox:
            return fmt::format("a page box on page {} doesn't map to finite coordinates",
                               page_number(page));
        case Kind::Font: return "failed to embed font: " + text;
        case Kind::Validation:
            return fmt::format("validation failed with {} {}", errors.size(),
                               errors.size() == 1 ? "error" : "errors");
        case Kind::Limit:
            return "PDF version limit exceeded: " + std::string(limit_message(limit));
        case Kind::DuplicateNamedDestination: return "duplicate named destination: " + text;
        case Kind::DuplicateTagId: return "duplicate tag id " + tag_debug(tag_id) + at(location);
        case Kind::UnknownTagId: return "unknown tag id " + tag_debug(tag_id) + at(location);
        case Kind::Image: return "failed to process image" + at(location) + ": " + text;
        case Kind::SixteenBitImage:
            return "sixteen bit images require PDF 1.5 or newer, but the selected PDF version "
                   "does not support them" + at(location);
        case Kind::Usage: return text;
    }
    return {};
}

std::string VarnicError::debug() const {
    std::string name(kKindNames[static_cast<int>(kind)]);
    switch (kind) {
        case Kind::Poisoned:
        case Kind::MissingGroupCmykProfile: return name;
        case Kind::Validation: {
            std::vector<std::string> parts;
            for (const auto& [e, v] : errors) parts.push_back(e.debug());
            return fmt::format("{}([{}])", name, fmt::join(parts, ", "));
        }
        default: return fmt::format("{}({})", name, message());
    }
}

}  // namespace ostrel::varnic
