#include "dravix/tables/table_key.hpp"

#include "dravix/types/text.hpp"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace dravix {

std::string table_key(std::string_view name) {
    if (!is_valid_utf8(name) || std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return ascii_upper(name);
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    u.toUpper(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

bool key_is_current(std::string_view key, std::string_view upper) {
    if (key == upper) return true;
    return key.size() > upper.size() && key.starts_with(upper) && key[upper.size()] == '\0';
}

}  // namespace dravix
