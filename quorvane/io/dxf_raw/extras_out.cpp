#include "quorvane/io/dxf_raw/extras_out.hpp"

#include <limits>
#include <string>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::Value;

constexpr std::int32_t kFirstXdataCode = 1000;
constexpr std::int32_t kClassNumber = 91;
constexpr std::int64_t kFirstClassNumber = 500;

std::int32_t code_of(const Tag& t) { return t.code; }
std::int32_t code_of(const doc::RawTag& t) { return t.code; }
std::string text_of(const Tag& t) { return t.str(); }
const std::string& text_of(const doc::RawTag& t) { return t.value; }

// The index of the group 91 that carries a proxy's class number: the first one
// outside 102 groups and before extended data.
template <class T>
std::optional<std::size_t> class_number_index(std::span<const T> tags) {
    bool in_group = false;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const std::int32_t code = code_of(tags[i]);
        if (code >= kFirstXdataCode) return std::nullopt;
        if (code == 102) {
            in_group = ostrel::base::trim_unicode(text_of(tags[i])).starts_with('{');
        } else if (code == kClassNumber && !in_group) {
            return i;
        }
    }
    return std::nullopt;
}

template <class T>
std::optional<std::int64_t> read_class_number(std::span<const T> tags) {
    const auto i = class_number_index(tags);
    if (!i) return std::nullopt;
    return ostrel::base::parse_i64_trimmed(text_of(tags[*i]));
}

// The trimmed, upper-cased value of the first group 2 before extended data.
std::string table_record_name(std::span<const Tag> body) {
    for (const Tag& t : body) {
        if (t.code >= kFirstXdataCode) break;
        if (t.code == 2) return upper_name(t.str());
    }
    return {};
}

Extra stored_record_extra(const doc::Foreign& store, std::string scope, std::string name) {
    const auto found = store.record_extras.find({std::move(scope), std::move(name)});
    return found == store.record_extras.end() ? Extra{} : Extra{&found->second};
}

Extra entity_extra_of(const doc::Foreign& store, const EntityXdata& own, std::span<const Tag> body) {
    const auto handle = head(body).handle;
    const auto h = handle ? doc::Handle::parse_hex(*handle) : std::nullopt;
    if (!h || h->value == 0) return {};
    return entity_extra(store.extras, own, *h);
}

}  // namespace

Extra entity_extra(const std::map<doc::Handle, doc::ForeignExtra>& stored, const EntityXdata& own,
                   doc::Handle handle) {
    const auto kept = stored.find(handle);
    const doc::ForeignExtra* extra = kept == stored.end() ? nullptr : &kept->second;
    const auto xdata = own.find(handle);
    if (xdata == own.end()) return Extra{extra};
    doc::ForeignExtra made = extra ? *extra : doc::ForeignExtra{};
    made.xdata = *xdata->second;
    return Extra{std::move(made)};
}

Extra extra_for(const doc::Foreign& store, const EntityXdata& own, const Rec& rec, std::span<const Tag> body,
                std::string_view block_name) {
    if (rec.section == "ENTITIES") return entity_extra_of(store, own, body);
    if (rec.section == "BLOCKS") {
        if (rec.kind == "BLOCK") return stored_record_extra(store, "BLOCK", std::string(block_name));
        if (rec.kind == "ENDBLK") return {};
        return entity_extra_of(store, own, body);
    }
    if (rec.section == "TABLES") return stored_record_extra(store, rec.kind, table_record_name(body));
    return {};
}

std::optional<std::int64_t> class_number(std::span<const Tag> tags) { return read_class_number(tags); }

std::optional<std::int64_t> class_number(std::span<const doc::RawTag> tags) { return read_class_number(tags); }

std::optional<std::int64_t> proxy_class_number(const doc::Foreign& store, const ClassNumbers& numbers,
                                               std::optional<std::int64_t> source_number) {
    if (!source_number || *source_number < kFirstClassNumber) return std::nullopt;
    const auto position = static_cast<std::uint64_t>(*source_number - kFirstClassNumber);
    if (store.classes_in_source_order) {
        if (position < store.classes.size()) return source_number;
        return std::nullopt;
    }
    if (position >= store.class_names.size() || numbers.empty()) return std::nullopt;
    const auto found = numbers.find(store.class_names[position]);
    if (found == numbers.end()) return std::nullopt;
    return found->second;
}

void set_class_number(std::vector<Tag>& tags, std::int64_t number) {
    if (const auto i = class_number_index(std::span<const Tag>(tags)))
        tags[*i] = Tag{kClassNumber, Value::integer(number)};
}

void set_class_number(std::vector<doc::RawTag>& tags, std::int64_t number) {
    if (const auto i = class_number_index(std::span<const doc::RawTag>(tags)))
        tags[*i] = doc::RawTag{kClassNumber, std::to_string(number)};
}

}  // namespace quorvane::io::dxf_raw
