#include "dravix/objects/dictionary.hpp"

#include <algorithm>

namespace dravix {
namespace {

struct CodeRange {
    std::int32_t last;
    XRecordValueType type;
};

// Consecutive ranges from 0 upwards; each row ends at `last`.
constexpr CodeRange CODE_RANGES[] = {
    {4, XRecordValueType::Text},       {5, XRecordValueType::Handle},       {9, XRecordValueType::Text},
    {37, XRecordValueType::Point3D},   {59, XRecordValueType::Double},      {79, XRecordValueType::Int16},
    {99, XRecordValueType::Int32},     {102, XRecordValueType::Text},       {104, XRecordValueType::Unknown},
    {105, XRecordValueType::Handle},   {109, XRecordValueType::Unknown},    {139, XRecordValueType::Point3D},
    {149, XRecordValueType::Double},   {169, XRecordValueType::Int64},      {179, XRecordValueType::Int16},
    {209, XRecordValueType::Unknown},  {269, XRecordValueType::Point3D},    {279, XRecordValueType::Int16},
    {289, XRecordValueType::Byte},     {299, XRecordValueType::Boolean},    {309, XRecordValueType::Text},
    {319, XRecordValueType::BinaryChunk}, {329, XRecordValueType::Handle},  {369, XRecordValueType::ObjectPointer},
    {389, XRecordValueType::Int16},    {399, XRecordValueType::Handle},     {409, XRecordValueType::Int16},
    {419, XRecordValueType::Text},     {429, XRecordValueType::Int32},      {439, XRecordValueType::Text},
    {459, XRecordValueType::Int32},    {469, XRecordValueType::Double},     {479, XRecordValueType::Text},
    {481, XRecordValueType::Handle},   {998, XRecordValueType::Unknown},    {1003, XRecordValueType::Text},
    {1004, XRecordValueType::BinaryChunk}, {1005, XRecordValueType::Handle}, {1009, XRecordValueType::Unknown},
    {1039, XRecordValueType::Point3D}, {1042, XRecordValueType::Double},    {1069, XRecordValueType::Point3D},
    {1070, XRecordValueType::Int16},   {1071, XRecordValueType::Int32},
};

}  // namespace

std::optional<Handle> Dictionary::get(std::string_view key) const {
    for (const auto& e : entries)
        if (ascii_iequal(e.key, key)) return e.handle;
    return std::nullopt;
}

bool Dictionary::is_entry_hard_owner(std::string_view key) const {
    return std::any_of(hard_owner_keys.begin(), hard_owner_keys.end(), [&](const auto& k) { return ascii_iequal(k, key); });
}

void Dictionary::set_entry_hard_owner(std::string_view key, bool hard) {
    std::erase_if(hard_owner_keys, [&](const auto& k) { return ascii_iequal(k, key); });
    if (hard) hard_owner_keys.emplace_back(key);
}

bool Dictionary::owns_hard(std::string_view key) const {
    return hard_owner_flag != 0 || is_entry_hard_owner(key) || is_canonical_hard_owner_key(key);
}

bool Dictionary::is_canonical_hard_owner_key(std::string_view key) { return ascii_iequal(key, "ACAD_FIELD"); }

XRecordValueType xrecord_value_type(std::int32_t code) {
    if (code < 0) return XRecordValueType::Handle;
    for (const auto& r : CODE_RANGES)
        if (code <= r.last) return r.type;
    return XRecordValueType::Unknown;
}

XRecord XRecord::named(std::string name) {
    XRecord x;
    x.name = std::move(name);
    return x;
}

std::vector<Handle> XRecord::get_references() const {
    std::vector<Handle> out;
    for (const auto& e : entries)
        if (const auto* h = std::get_if<Handle>(&e.value)) out.push_back(*h);
    for (const auto& r : object_references) out.push_back(Handle(r.handle));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void XRecord::synchronize_object_references() {
    object_references = collect_references(
        entries, object_references, [](const XRecordEntry& e) { return e.code; },
        [](const XRecordEntry& e) -> std::optional<std::uint64_t> {
            if (const auto* h = std::get_if<Handle>(&e.value)) return h->value;
            return std::nullopt;
        });
    references_as_read = false;
}

}  // namespace dravix
