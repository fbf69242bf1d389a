// The logical structure of a tagged document: a tree of structure elements whose leaves
// are marked content on pages or link annotations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ostrel::varnic {

struct PageTagIdentifier {
    std::size_t page_index = 0;
    std::uint32_t mcid = 0;
    auto operator<=>(const PageTagIdentifier&) const = default;
};
struct AnnotationIdentifier {
    std::size_t page_index = 0;
    std::size_t annot_index = 0;
    auto operator<=>(const AnnotationIdentifier&) const = default;
};
using TagIdentifier = std::variant<PageTagIdentifier, AnnotationIdentifier>;

enum class TagKind : std::uint8_t {
    Part, Art, Sect, Div, BlockQuote, Caption, TOC, TOCI, Index, P, Hn, L, LI, Lbl, LBody, Table,
    TR, TH, TD, THead, TBody, TFoot, Span, Quote, Note, Reference, BibEntry, Code, Link, Annot,
    Figure, Formula, Form, NonStruct, Datetime, Terms, Title, Strong, Em
};

struct TagGroup;
using Node = std::variant<TagIdentifier, TagGroup>;

struct TagGroup {
    TagKind kind = TagKind::P;
    std::uint16_t level = 1;  // for Hn
    std::optional<std::vector<std::uint8_t>> id;
    std::optional<std::vector<std::vector<std::uint8_t>>> headers;  // table header cells referred to
    std::optional<std::string> lang, alt, expansion, actual_text, title;
    std::vector<Node> children;
    std::uint64_t location = 0;
};

struct TagTree {
    std::vector<Node> children;
    std::optional<std::string> lang;
};

}  // namespace ostrel::varnic
