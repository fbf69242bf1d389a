// Document metadata: what goes into the information dictionary and the XMP packet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::varnic {

struct DateTime {
    std::uint16_t year = 1970;
    std::optional<std::uint8_t> month, day, hour, minute, second;
    std::optional<std::int8_t> utc_offset_hour;
    std::uint8_t utc_offset_minute = 0;

    std::string pdf_text() const;  // D:YYYYMMDDHHmmSS+HH'mm
    std::string xmp_text() const;  // ISO 8601
};

enum class TextDirection : std::uint8_t { LeftToRight, RightToLeft };
enum class PageLayout : std::uint8_t { SinglePage, OneColumn, TwoColumnLeft, TwoColumnRight, TwoPageLeft, TwoPageRight };

struct Metadata {
    std::optional<std::string> title, subject, creator, producer;
    std::optional<std::vector<std::string>> keywords, authors;
    std::optional<std::string> document_id, language;
    std::optional<DateTime> creation_date, modification_date;
    std::optional<TextDirection> direction;
    std::optional<PageLayout> page_layout;
};

}  // namespace ostrel::varnic

namespace ostrel::varnic {

class Chunk;
class SerializeContext;
class XmpWriter;
struct SerializeSettings;

// Writes the information dictionary with the number `next_ref` gives, when there is
// anything to write; returns its number then.
std::optional<std::int32_t> serialize_document_info(const Metadata& m,
                                                    const std::function<std::int32_t()>& next_ref,
                                                    Chunk& chunk, const SerializeSettings& s);
void serialize_xmp_metadata(const Metadata& m, XmpWriter& xmp, SerializeContext& ctx,
                            const std::string& instance_id);

}  // namespace ostrel::varnic
