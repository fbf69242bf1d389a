// A parsed JSON text together with the keys it gave more than once. The strict
// parser of json_text.hpp refuses every repeat, but only a reader knows whether
// a key means anything to it: a record refuses a repeated field it reads and
// skips an unknown key however often it comes. So the parser notes the repeats
// and the record readers (record_json.hpp) decide.
#pragma once

#include "quorvane/base/json_text.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace quorvane::json {

// The keys given more than once, by the object that holds them. Objects are named
// by the address of their storage in the document's value, which a move of the
// value keeps and a copy does not.
class RepeatedKeyList {
public:
    void add(const nlohmann::json& object, std::string key);
    bool empty() const { return keys_.empty(); }
    bool contains(const nlohmann::json& object, std::string_view key) const;
    // The first repeated key of the object, in byte order; none when it has none.
    const std::string* first_in(const nlohmann::json& object) const;

private:
    std::map<const void*, std::set<std::string, std::less<>>> keys_;
};

// A parsed text with the keys it repeated. Each repeated key keeps its first value.
struct Document {
    nlohmann::json value;
    RepeatedKeyList repeated;
};

// As `parse`, but a repeated key is noted rather than refused, for record readers.
std::expected<Document, record::Error> parse_document(std::string_view text,
                                                      std::size_t max_depth = DEFAULT_MAX_DEPTH);

}  // namespace quorvane::json
