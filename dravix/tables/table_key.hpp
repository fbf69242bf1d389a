// Keys of the symbol tables. A record's key is its name upper-cased by the full
// Unicode mapping (so "ß" becomes "SS"), nothing trimmed; a record stored while
// its key was taken gets a derived key: the key, a NUL and a suffix. Keeping
// these rules in one place lets lookups, duplicates and key repair agree.
#pragma once

#include <string>
#include <string_view>

namespace dravix {

// Full Unicode upper-casing of UTF-8 text; bytes that are not UTF-8 are kept.
std::string table_key(std::string_view name);

// Whether a key still belongs to a record whose upper-cased name is `upper`:
// equal to it, or it followed by a NUL and a suffix.
bool key_is_current(std::string_view key, std::string_view upper);

}  // namespace dravix
