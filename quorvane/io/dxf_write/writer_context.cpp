#include "quorvane/io/dxf_write/writer_context.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/check.hpp"

namespace quorvane::io::dxf_write {

namespace {

double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

std::optional<std::string> find(const NameHandles& map, const std::string& key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace

void TagWriter::s(std::int32_t code, std::string_view text) { tags.push_str(code, text); }

void TagWriter::i(std::int32_t code, std::int64_t value) { tags.push(Tag{code, ostrel::dxf::Value::integer(value)}); }

void TagWriter::r(std::int32_t code, double value) {
    tags.push(Tag{code, ostrel::dxf::Value::real(finite_or_zero(value))});
}

void TagWriter::p(std::int32_t code, const geom::Vec3& point) {
    r(code, point.x);
    r(code + 10, point.y);
    r(code + 20, point.z);
}

void TagWriter::group(std::string_view name, std::int32_t code, std::span<const std::string> items) {
    s(102, fmt::format("{{{}", name));
    for (const std::string& item : items) s(code, item);
    s(102, "}");
}

void TagWriter::dimval(std::int32_t code, dxf_ext::DimValue value, bool xdata) {
    using Kind = dxf_ext::DimValue::Kind;
    switch (value.kind) {
        case Kind::Real: r(xdata ? 1040 : code, value.real); break;
        case Kind::Integer: i(xdata ? 1070 : code, value.integer); break;
        case Kind::Text:
            if (xdata) {
                s(1000, value.text);
            } else if (!value.text.empty()) {
                s(code, value.text);
            }
            break;
        case Kind::Handle:
            if (xdata) {
                s(1005, value.text);
            } else if (value.text != "0") {
                s(code, value.text);
            }
            break;
    }
}

void TagWriter::set_s(std::size_t pos, std::int32_t code, std::string_view text) {
    QV_CHECK(pos < tags.size(), "placeholder position outside the tag list");
    const std::string_view stored = tags.store(text);
    // The list only hands out const views; its elements themselves are not const.
    const_cast<Tag&>(tags[pos]) = Tag{code, ostrel::dxf::Value::str(stored)};
}

namespace ctx {

std::optional<std::string> WriteContext::style(std::string_view name) const { return find(text_styles, ostrel::base::to_ascii_upper(name)); }

std::string WriteContext::named(std::span<const std::pair<std::string, std::string>> pairs, std::string_view name) {
    if (pairs.empty()) return "0";
    for (const auto& [n, handle] : pairs) {
        if (ostrel::base::equals_ascii_nocase(n, name)) return handle;
    }
    return pairs.front().second;
}

std::optional<std::string> WriteContext::arrow_block(std::string_view name) const {
    return find(arrow_blocks, ostrel::base::to_ascii_upper(ostrel::base::trim_unicode(name)));
}

std::optional<std::string> WriteContext::linetype(std::string_view name) const {
    return find(linetypes, ostrel::base::to_ascii_upper(ostrel::base::trim_unicode(name)));
}

dxf_ext::DimLookups WriteContext::lookups() const {
    return dxf_ext::DimLookups{
        [this](std::string_view n) { return style(n); },
        [this](std::string_view n) { return arrow_block(n); },
        [this](std::string_view n) { return linetype(n); },
    };
}

std::optional<dxf_ext::DimValue> WriteContext::encode(dxf_ext::DimVarKind kind, const nlohmann::json& value) const {
    return dxf_ext::encode(kind, value, lookups());
}

}  // namespace ctx

}  // namespace quorvane::io::dxf_write
