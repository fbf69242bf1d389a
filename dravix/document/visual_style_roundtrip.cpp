#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "dravix/document/cad_document.hpp"
#include "dravix/document/style_roundtrip.hpp"
#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/saturate.hpp"

namespace dravix {
namespace {

constexpr std::string_view VALUE_KEY = "RTVSPost2010Prop";
constexpr std::string_view VALUE_OP_KEY = "RTVSPost2010PropOp";
constexpr std::string_view PROPERTY_OP_KEY = "RTVSPropertyOp";
constexpr std::size_t OP_KEYS = 63;

using PropertyValue = decltype(VisualStyleProperty::value);

XRecordEntry key(std::string text) { return {102, std::move(text)}; }

std::int32_t rgb_number(const Color& c) {
    if (c.kind() != Color::Kind::Rgb) return static_cast<std::int32_t>(0xFF000000u);
    const Rgb8 p = c.payload();
    return (p.r << 16) | (p.g << 8) | p.b;
}

void append_property(std::vector<XRecordEntry>& out, std::size_t i, const VisualStyleProperty& p) {
    const std::string base = fmt::format("{}{}", VALUE_KEY, i);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Color>) {
                out.push_back(key(base + "ColorIndex"));
                out.push_back({90, static_cast<std::int32_t>(v.approximate_index())});
                out.push_back(key(base + "ColorRGB"));
                out.push_back({90, rgb_number(v)});
            } else {
                out.push_back(key(base));
                if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>)
                    out.push_back({90, static_cast<std::int32_t>(v)});
                else if constexpr (std::is_same_v<T, double>) out.push_back({140, v});
                else if constexpr (std::is_same_v<T, bool>) out.push_back({280, static_cast<std::uint8_t>(v ? 1 : 0)});
                else out.push_back({1, v});
            }
        },
        p.value);
    out.push_back(key(fmt::format("{}{}", VALUE_OP_KEY, i)));
    out.push_back({70, p.operation});
}

std::vector<XRecordEntry> stored_entries(const std::vector<VisualStyleProperty>& props) {
    std::vector<XRecordEntry> out;
    for (std::size_t i = VISUAL_STYLE_CORE_COUNT; i < VISUAL_STYLE_FULL_COUNT; ++i) append_property(out, i, props[i]);
    for (std::size_t i = 0; i < OP_KEYS; ++i) {
        out.push_back(key(fmt::format("{}{}", PROPERTY_OP_KEY, i)));
        out.push_back({70, i < props.size() ? props[i].operation : std::int16_t{1}});
    }
    return out;
}

bool is_rtvs_key(const XRecordEntry& e) {
    const auto* s = std::get_if<std::string>(&e.value);
    return e.code == 102 && s && s->starts_with("RTVS");
}

void replace_rtvs_entries(std::vector<XRecordEntry>& entries, std::vector<XRecordEntry> fresh) {
    std::vector<XRecordEntry> kept;
    kept.reserve(entries.size() + fresh.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (is_rtvs_key(entries[i])) {
            ++i;  // its value goes with it
            continue;
        }
        kept.push_back(std::move(entries[i]));
    }
    kept.insert(kept.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    entries = std::move(kept);
}

std::optional<double> entry_number(const XRecordEntry& e) {
    if (const auto* v = std::get_if<std::int16_t>(&e.value)) return *v;
    if (const auto* v = std::get_if<std::int32_t>(&e.value)) return *v;
    if (const auto* v = std::get_if<std::uint8_t>(&e.value)) return *v;
    if (const auto* v = std::get_if<bool>(&e.value)) return *v ? 1.0 : 0.0;
    if (const auto* v = std::get_if<double>(&e.value)) return *v;
    return std::nullopt;
}

// Sets the value of a property from a plain value key; whether anything was set.
bool set_plain(PropertyValue& p, const XRecordEntry& e, std::optional<double> n) {
    if (std::holds_alternative<std::int32_t>(p) && n) p = ostrel::base::sat_cast<std::int32_t>(*n);
    else if (std::holds_alternative<double>(p) && n) p = *n;
    else if (std::holds_alternative<bool>(p) && n) p = *n != 0;
    else if (std::holds_alternative<std::string>(p) && std::holds_alternative<std::string>(e.value))
        p = std::get<std::string>(e.value);
    else return false;
    return true;
}

Color restored_color(std::optional<std::int16_t> index, double number) {
    if (!index) return Color::from_index(256);
    const auto bits = ostrel::base::sat_cast<std::int64_t>(number);
    if (*index == 0 || *index == 256 || *index == 257 || (bits & 0xFF000000) != 0) return Color::from_index(*index);
    return Color::rgb(static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8),
                      static_cast<std::uint8_t>(bits));
}

struct Restorer {
    std::vector<VisualStyleProperty> full;
    std::optional<std::int16_t> color_index;
    bool changed = false;

    bool op_key(std::string_view text, const XRecordEntry& value) {
        for (std::string_view prefix : {PROPERTY_OP_KEY, VALUE_OP_KEY}) {
            if (!text.starts_with(prefix)) continue;
            const auto n = ostrel::base::parse_u64(text.substr(prefix.size()));
            const auto* op = std::get_if<std::int16_t>(&value.value);
            if (n && op && *n < full.size()) {
                full[*n].operation = *op;
                changed = true;
            }
            return true;
        }
        return false;
    }

    void value_key(std::string_view text, const XRecordEntry& value) {
        if (!text.starts_with(VALUE_KEY)) return;
        const std::string_view rest = text.substr(VALUE_KEY.size());
        const auto digits = std::find_if_not(rest.begin(), rest.end(), ostrel::base::is_ascii_digit) - rest.begin();
        if (digits == 0) return;
        const auto n = ostrel::base::parse_u64(rest.substr(0, digits));
        if (!n || *n >= full.size()) return;
        const std::string_view suffix = rest.substr(digits);
        const auto number = entry_number(value);
        if (suffix.empty()) {
            if (set_plain(full[*n].value, value, number)) changed = true;
        } else if (suffix == "ColorIndex") {
            if (number) color_index = ostrel::base::sat_cast<std::int16_t>(*number);
        } else if (suffix == "ColorRGB" && number) {
            full[*n].value = restored_color(color_index, *number);
            color_index.reset();
            changed = true;
        }
    }
};

void restore_one(VisualStyle& style, const std::vector<XRecordEntry>& entries) {
    Restorer r;
    r.full = style.core_properties();
    const auto ext = style.extended_properties();
    r.full.insert(r.full.end(), ext.begin(), ext.end());
    for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
        const auto* text = std::get_if<std::string>(&entries[k].value);
        if (!text) continue;
        if (!r.op_key(*text, entries[k + 1])) r.value_key(*text, entries[k + 1]);
    }
    if (r.changed) style.properties = std::move(r.full);
}

const XRecord* roundtrip_record(const CadDocument& doc, Handle style) {
    const auto dh = doc.extension_dictionary_handle(style);
    const ObjectType* d = dh ? doc.object(*dh) : nullptr;
    const Dictionary* dict = d ? d->get<Dictionary>() : nullptr;
    if (!dict) return nullptr;
    for (const auto& e : dict->entries) {
        if (e.key != ROUNDTRIP_XRECORD) continue;
        const ObjectType* x = doc.object(e.handle);
        return x ? x->get<XRecord>() : nullptr;
    }
    return nullptr;
}

}  // namespace

void store_visual_style_roundtrip(CadDocument& doc) {
    if (doc.version != DxfVersion::AC1018 && doc.version != DxfVersion::AC1021) return;
    std::vector<std::pair<Handle, std::vector<VisualStyleProperty>>> styles;  // ascending handles
    for (const auto& [h, o] : doc.objects)
        if (const VisualStyle* s = o.get<VisualStyle>(); s && s->properties.size() >= VISUAL_STYLE_FULL_COUNT)
            styles.emplace_back(h, s->properties);
    for (const auto& [h, props] : styles) {
        const Handle x = doc.ensure_xrecord(h, ROUNDTRIP_XRECORD);
        if (ObjectType* o = doc.object_mut(x); o && o->get<XRecord>())
            replace_rtvs_entries(o->get<XRecord>()->entries, stored_entries(props));
    }
}

void restore_visual_style_roundtrip(CadDocument& doc) {
    for (auto& [h, o] : doc.objects) {
        VisualStyle* s = o.get<VisualStyle>();
        if (!s || s->properties.size() != VISUAL_STYLE_LEGACY_COUNT) continue;
        const XRecord* x = roundtrip_record(doc, h);
        if (!x) continue;
        const std::vector<XRecordEntry> entries = x->entries;
        restore_one(*s, entries);
    }
}

}  // namespace dravix
