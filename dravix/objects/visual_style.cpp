#include "dravix/objects/visual_style.hpp"

#include <cmath>
#include <optional>

#include "ostrel/base/saturate.hpp"

namespace dravix {
namespace {

using Value = decltype(VisualStyleProperty::value);

VisualStyleProperty prop(Value v, std::int16_t op = 1) { return {std::move(v), op}; }

const std::vector<VisualStyleProperty>& core_defaults() {
    static const std::vector<VisualStyleProperty> table = {
        prop(0), prop(0), prop(0), prop(0),  // record fields, set per style
        prop(0.6), prop(30.0), prop(Color::index(7)),
        prop(0), prop(0),  // record fields
        prop(Color::by_layer()), prop(Color::by_block()), prop(1), prop(1), prop(1.0), prop(0),
        prop(Color::by_layer()), prop(1.0), prop(1), prop(6), prop(2), prop(Color::by_layer()), prop(5),
        prop(0), prop(0), prop(false), prop(1), prop(0.0), prop(0),
    };
    return table;
}

const std::vector<VisualStyleProperty>& extended_defaults() {
    static const std::vector<VisualStyleProperty> table = {
        prop(false), prop(true), prop(true), prop(false), prop(false), prop(false), prop(false), prop(false),
        prop(false), prop(50), prop(0.0), prop(1.0), prop(0), prop(Color::rgb(0, 0, 0)), prop(50), prop(3),
        prop(Color::rgb(0, 0, 255)), prop(false), prop(50), prop(50), prop(50), prop(false), prop(50),
        prop(Color::by_layer(), 0), prop(1.0, 0), prop(2), prop(std::string("strokes_ogs.tif")), prop(false),
        prop(1.0), prop(1.0),
    };
    return table;
}

// Core index of each legacy entry; none for the two entries with fixed values.
constexpr std::array<int, VISUAL_STYLE_LEGACY_COUNT> LEGACY_FROM_CORE = {
    4, 5, 6, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, -1, 12, 25, 26, 27, -1};

constexpr std::array<int, 6> RECORD_INDEXES = {0, 1, 2, 3, 7, 8};

std::optional<double> numeric(const Value& v) {
    if (auto* i = std::get_if<std::int16_t>(&v)) return *i;
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

// A legacy value converted to the kind of the core default it replaces.
Value from_legacy(const Value& legacy, const Value& core_default, int core_index) {
    const auto n = numeric(legacy);
    if (!n) return legacy;
    if (std::holds_alternative<std::int32_t>(core_default)) return ostrel::base::sat_cast<std::int32_t>(*n);
    if (std::holds_alternative<double>(core_default)) return core_index == 4 || core_index == 5 ? std::fabs(*n) : *n;
    if (std::holds_alternative<bool>(core_default)) return *n != 0;
    return legacy;
}

void set_record_fields(const VisualStyle& s, std::vector<VisualStyleProperty>& out) {
    const std::array<std::int32_t, 6> fields = {s.face_lighting_model, s.face_lighting_quality, s.face_color_mode,
                                                s.face_modifiers,      s.edge_model,            s.edge_style};
    for (std::size_t i = 0; i < RECORD_INDEXES.size(); ++i) out[RECORD_INDEXES[i]].value = fields[i];
}

}  // namespace

const std::array<std::int16_t, VISUAL_STYLE_CORE_COUNT> VISUAL_STYLE_CORE_GROUPS = {
    71, 72, 73, 90, 40, 41, 63, 74, 91, 64, 65, 75, 175, 42, 92, 66, 43, 76, 77, 78, 67, 79, 170, 171, 290, 93, 44, 173};

const std::array<std::int16_t, VISUAL_STYLE_LEGACY_COUNT> VISUAL_STYLE_LEGACY_GROUPS = {
    40, 41, 63, 64, 65, 75, 42, 92, 66, 43, 76, 77, 78, 67, 79, 170, 171, 290, 174, 175, 93, 44, 173, 45};

std::vector<VisualStyleProperty> VisualStyle::core_properties() const {
    std::vector<VisualStyleProperty> out = core_defaults();
    set_record_fields(*this, out);
    if (properties.size() >= VISUAL_STYLE_CORE_COUNT) {
        std::copy_n(properties.begin(), VISUAL_STYLE_CORE_COUNT, out.begin());
    } else if (properties.size() == VISUAL_STYLE_LEGACY_COUNT) {
        for (std::size_t l = 0; l < VISUAL_STYLE_LEGACY_COUNT; ++l) {
            const int c = LEGACY_FROM_CORE[l];
            if (c < 0) continue;
            out[c] = {from_legacy(properties[l].value, out[c].value, c), properties[l].operation};
        }
    } else {
        std::copy(properties.begin(), properties.end(), out.begin());
    }
    set_record_fields(*this, out);
    return out;
}

std::vector<VisualStyleProperty> VisualStyle::legacy_properties() const {
    if (properties.size() == VISUAL_STYLE_LEGACY_COUNT) return properties;
    const auto core = core_properties();
    std::vector<VisualStyleProperty> out;
    out.reserve(VISUAL_STYLE_LEGACY_COUNT);
    for (std::size_t l = 0; l < VISUAL_STYLE_LEGACY_COUNT; ++l) {
        const int c = LEGACY_FROM_CORE[l];
        if (c < 0) {
            out.push_back(l == 18 ? prop(std::int16_t{0}) : prop(0.0));
            continue;
        }
        VisualStyleProperty p = core[c];
        // Releases before 2010 have no on/off bits for opacity and specular: the sign says it.
        if (const auto* d = std::get_if<double>(&p.value); d && (c == 4 || c == 5)) {
            const bool on = (face_modifiers & (c == 4 ? 1 : 2)) != 0;
            p.value = on ? std::fabs(*d) : -std::fabs(*d);
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<VisualStyleProperty> VisualStyle::extended_properties() const {
    if (properties.size() < VISUAL_STYLE_FULL_COUNT) return extended_defaults();
    return {properties.begin() + VISUAL_STYLE_CORE_COUNT, properties.begin() + VISUAL_STYLE_FULL_COUNT};
}

}  // namespace dravix
