#include "quorvane/doc/styles/lineweight.hpp"

#include <algorithm>

#include <array>

#include "quorvane/base/number_text.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {

std::string Lineweight::name() const {
    switch (kind_) {
        case Kind::ByLayer: return "ByLayer";
        case Kind::ByBlock: return "ByBlock";
        case Kind::Default: return "Default";
        case Kind::Mm100: break;
    }
    // Shortest round-trip form without a trailing ".0": 100 gives "1 mm".
    std::string number = format_number(static_cast<double>(mm100_) / 100.0);
    if (number.ends_with(".0")) number.resize(number.size() - 2);
    return number + " mm";
}

std::int16_t Lineweight::group_value() const {
    switch (kind_) {
        case Kind::ByLayer: return -1;
        case Kind::ByBlock: return -2;
        case Kind::Default: return -3;
        case Kind::Mm100: break;
    }
    return static_cast<std::int16_t>(std::min<std::uint16_t>(mm100_, 211));
}

std::string Transparency::name() const {
    switch (kind_) {
        case Kind::ByLayer: return "ByLayer";
        case Kind::ByBlock: return "ByBlock";
        case Kind::Percent: break;
    }
    return std::to_string(percent_);
}

}  // namespace quorvane::doc

namespace quorvane::record {

using doc::Lineweight;
using doc::Transparency;

namespace {

constexpr std::array<std::string_view, 4> LINEWEIGHT_NAMES{"byLayer", "byBlock", "default", "mm100"};

std::expected<Lineweight, Error> named_lineweight(const std::string& name) {
    if (name == "byLayer") return Lineweight::ByLayer;
    if (name == "byBlock") return Lineweight::ByBlock;
    if (name == "default") return Lineweight::Default;
    return std::unexpected(err::unknown_variant(name, LINEWEIGHT_NAMES));
}

}  // namespace

void Codec<Lineweight>::write(Writer& w, Lineweight v) {
    switch (v.kind()) {
        case Lineweight::Kind::ByLayer: return w.string("byLayer");
        case Lineweight::Kind::ByBlock: return w.string("byBlock");
        case Lineweight::Kind::Default: return w.string("default");
        case Lineweight::Kind::Mm100: break;
    }
    w.object_begin();
    w.key("mm100");
    w.uinteger(v.hundredths());
    w.object_end();
}

json Codec<Lineweight>::to_value(Lineweight v) {
    switch (v.kind()) {
        case Lineweight::Kind::ByLayer: return "byLayer";
        case Lineweight::Kind::ByBlock: return "byBlock";
        case Lineweight::Kind::Default: return "default";
        case Lineweight::Kind::Mm100: break;
    }
    return json{{"mm100", v.hundredths()}};
}

std::expected<Lineweight, Error> Codec<Lineweight>::read(const json& v) {
    if (v.is_string()) {
        const auto& name = v.get_ref<const std::string&>();
        // "mm100" names a variant that needs its width.
        if (name == "mm100") return std::unexpected(err::custom("invalid type: unit variant, expected newtype variant"));
        return named_lineweight(name);
    }
    if (!v.is_object()) return std::unexpected(err::invalid_type(v, "string or map"));
    if (v.size() != 1) return std::unexpected(err::invalid_value(v, "map with a single key"));
    const auto entry = v.begin();
    const std::string& name = entry.key();
    const json& value = entry.value();
    if (name == "mm100") {
        auto n = Codec<std::uint16_t>::read(value);
        if (!n) return std::unexpected(n.error());
        return Lineweight::mm100(*n);
    }
    auto named = named_lineweight(name);
    if (named && !value.is_null()) return std::unexpected(err::invalid_type(value, "unit variant"));
    return named;
}

void Codec<Transparency>::write(Writer& w, Transparency v) {
    switch (v.kind()) {
        case Transparency::Kind::ByLayer: return w.string("byLayer");
        case Transparency::Kind::ByBlock: return w.string("byBlock");
        case Transparency::Kind::Percent: break;
    }
    w.object_begin();
    w.key("percent");
    w.uinteger(v.value());
    w.object_end();
}

json Codec<Transparency>::to_value(Transparency v) {
    switch (v.kind()) {
        case Transparency::Kind::ByLayer: return "byLayer";
        case Transparency::Kind::ByBlock: return "byBlock";
        case Transparency::Kind::Percent: break;
    }
    return json{{"percent", v.value()}};
}

}  // namespace quorvane::record
