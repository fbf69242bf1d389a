// The record readers' view of the keys a parsed document repeated.

#include "quorvane/base/record_json.hpp"

namespace quorvane::record {

const ::quorvane::json::RepeatedKeyList*& detail::current_repeats() {
    thread_local const ::quorvane::json::RepeatedKeyList* list = nullptr;
    return list;
}

std::optional<Error> repeated_field(const json& object, std::string_view key) {
    const auto* list = detail::current_repeats();
    if (list == nullptr || !object.is_object() || !list->contains(object, key)) return std::nullopt;
    return err::duplicate_field(key);
}

std::optional<Error> repeated_key(const json& object) {
    const auto* list = detail::current_repeats();
    if (list == nullptr || !object.is_object()) return std::nullopt;
    if (const std::string* key = list->first_in(object)) return err::duplicate_field(*key);
    return std::nullopt;
}

std::optional<Error> repeated_anywhere(const json& value) {
    const auto* list = detail::current_repeats();
    if (list == nullptr || list->empty() || !value.is_structured()) return std::nullopt;
    if (auto found = repeated_key(value)) return found;
    for (const json& e : value)
        if (auto found = repeated_anywhere(e)) return found;
    return std::nullopt;
}

}  // namespace quorvane::record
