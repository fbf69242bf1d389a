#include "quorvane/io/dxf_raw/tags.hpp"

#include <cmath>
#include <system_error>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/store/handle.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::Value;

constexpr std::int32_t kFirstXdataCode = 1000;
constexpr std::int32_t kAppGroup = 102;
constexpr std::string_view kReactors = "ACAD_REACTORS";
constexpr std::string_view kXdict = "ACAD_XDICTIONARY";

bool in(std::int32_t code, std::int32_t lo, std::int32_t hi) { return code >= lo && code <= hi; }

enum class Kind { Text, Real, Int, Bool, Binary };

Kind kind_of(std::int32_t c) {
    if (in(c, 10, 59) || in(c, 110, 149) || in(c, 210, 239) || in(c, 460, 469) || in(c, 1010, 1059))
        return Kind::Real;
    if (in(c, 60, 79) || in(c, 90, 99) || in(c, 160, 179) || in(c, 270, 289) || in(c, 370, 389) ||
        in(c, 400, 409) || in(c, 420, 429) || in(c, 440, 459) || in(c, 1060, 1071))
        return Kind::Int;
    if (in(c, 290, 299)) return Kind::Bool;
    if (in(c, 310, 319) || c == 1004) return Kind::Binary;
    return Kind::Text;
}

Value typed(std::int32_t code, std::string_view value) {
    const std::string_view t = ostrel::base::trim_unicode(value);
    switch (kind_of(code)) {
        case Kind::Real:
            if (const auto r = ostrel::base::parse_real(t); r && std::isfinite(*r)) return Value::real(*r);
            break;
        case Kind::Int:
            if (const auto i = ostrel::base::parse_i64(t)) return Value::integer(*i);
            break;
        case Kind::Bool:
            if (const auto i = ostrel::base::parse_i64(t)) return Value::boolean(*i != 0);
            break;
        case Kind::Binary:
            return Value::binary(t);
        case Kind::Text:
            break;
    }
    return Value::str(value);
}

}  // namespace

std::string norm(std::string_view text) {
    if (const auto h = doc::Handle::parse_hex(text)) return h->hex();
    return ostrel::base::to_ascii_upper(ostrel::base::trim_unicode(text));
}

Head head(std::span<const Tag> body) {
    Head h;
    std::optional<std::string> group;
    for (const Tag& t : body) {
        if (t.code >= kFirstXdataCode) break;
        if (t.code == kAppGroup) {
            const std::string text = t.str();
            const std::string_view name = ostrel::base::trim_unicode(text);
            if (name.starts_with('{')) {
                group = std::string(name.substr(1));
                if (*group == kReactors) h.has_reactors = true;
            } else {
                group.reset();
            }
            continue;
        }
        if (!group) {
            if ((t.code == 5 || t.code == 105) && !h.handle) h.handle = norm(t.str());
            if (t.code == 330 && !h.owner) h.owner = norm(t.str());
        } else if (*group == kReactors) {
            h.reactors.push_back(norm(t.str()));
        } else if (*group == kXdict && !h.xdict) {
            h.xdict = norm(t.str());
        }
    }
    return h;
}

Tag tag(const doc::RawTag& kept) { return Tag{kept.code, typed(kept.code, kept.value)}; }

Tag tag(const doc::RawTag& kept, ostrel::dxf::TagList& storage) {
    Tag t = tag(kept);
    if (t.value.kind() == ostrel::dxf::ValueKind::Str) t.value = Value::str(storage.store(t.value.text()));
    if (t.value.kind() == ostrel::dxf::ValueKind::Binary) t.value = Value::binary(storage.store(t.value.text()));
    return t;
}

doc::RawTag raw(const Tag& t) { return doc::RawTag{t.code, t.str()}; }

bool is_handle_code(std::int32_t c) noexcept {
    return in(c, 320, 369) || in(c, 390, 399) || c == 480 || c == 481 || c == 1005;
}

std::vector<std::pair<std::string, std::string>> entries(std::span<const Tag> body) {
    std::vector<std::pair<std::string, std::string>> out;
    std::optional<std::string> pending;
    for (const Tag& t : body) {
        if (t.code >= kFirstXdataCode) break;
        if (t.code == 3) {
            pending = t.str();
        } else if ((t.code == 350 || t.code == 360) && pending) {
            out.emplace_back(std::move(*pending), norm(t.str()));
            pending.reset();
        }
    }
    return out;
}

bool is_proxy(std::string_view dxf_type) {
    const std::string t = upper_name(dxf_type);
    return t == "ACAD_PROXY_OBJECT" || t == "ACAD_PROXY_ENTITY";
}

std::optional<std::string> Map::get(std::string_view handle) const {
    std::string c = norm(handle);
    if (c.empty() || c == "0") return "0";
    if (kept.contains(c)) {
        const auto r = renames.find(c);
        if (r == renames.end()) return std::nullopt;
        return r->second;
    }
    const auto h = doc::Handle::parse_hex(c);
    if (!h || h->value == 0) return std::nullopt;
    if (const auto ref = foreign.dictionary_handles.find(*h); ref != foreign.dictionary_handles.end()) {
        const auto n = names.find(ref->second);
        if (n == names.end()) return std::nullopt;
        return n->second;
    }
    if (written.contains(h->value)) return c;
    return std::nullopt;
}

Tag Map::group(const doc::RawTag& kept, ostrel::dxf::TagList& storage) const {
    if (!is_handle_code(kept.code)) return tag(kept, storage);
    const std::string to = get(kept.value).value_or("0");
    return Tag{kept.code, Value::str(storage.store(to))};
}

void Map::handle_group(ostrel::dxf::TagList& out, std::string_view name, std::int32_t code,
                       std::span<const std::string> handles) const {
    std::vector<std::string> live;
    for (const std::string& h : handles) {
        auto to = get(h);
        if (to && *to != "0") live.push_back(std::move(*to));
    }
    if (live.empty()) return;
    out.push_str(kAppGroup, std::string("{") + std::string(name));
    for (const std::string& h : live) out.push_str(code, h);
    out.push_str(kAppGroup, "}");
}

}  // namespace quorvane::io::dxf_raw
