// Borrowed views of a tag list: its sections, the records of a section body,
// and the bytes that a binary chunk's hexadecimal text stands for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/big_pages.hpp"
#include "ostrel/dxf/tag.hpp"

namespace ostrel::dxf {

struct SectionRef {
    std::string_view name;  // trailing blanks removed; empty when the section is unnamed
    std::span<const Tag> tags;
};

struct RecordRef {
    // The text of the record's code-0 tag (a view of it, as the tags are).
    std::string_view name;
    std::span<const Tag> tags;
};

// The sections in file order. Tags outside sections are ignored; a section
// without ENDSEC runs to EOF or to the end of the list.
std::vector<SectionRef> section_slices(std::span<const Tag> tags);
// The records of a section body; tags before the first code-0 tag are in none.
base::BigVector<RecordRef> record_slices(std::span<const Tag> body);
// The bytes of a text of hexadecimal digits; other characters are dropped, and
// an odd digit at the end too (writers pad it first).
std::vector<std::uint8_t> hex_bytes(std::string_view hex);

}  // namespace ostrel::dxf
