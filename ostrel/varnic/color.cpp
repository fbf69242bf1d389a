#include "ostrel/varnic/color.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <set>

namespace ostrel::varnic {
namespace {

constexpr std::array<std::string_view, 4> kProcessNames = {"Cyan", "Magenta", "Yellow", "Black"};

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool same_regular_value(const RegularColor& a, const RegularColor& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case RegularColor::Kind::Rgb: return a.rgb == b.rgb;
        case RegularColor::Kind::Luma: return same_bits(a.luma, b.luma);
        case RegularColor::Kind::Cmyk:
            for (int k = 0; k < 4; ++k)
                if (!same_bits(a.cmyk[k], b.cmyk[k])) return false;
            return true;
    }
    return false;
}

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

std::vector<float> RegularColor::components() const {
    switch (kind) {
        case Kind::Rgb: return {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
        case Kind::Luma: return {luma};
        case Kind::Cmyk: return {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    }
    return {};
}

void RegularColor::hash(StableHasher& h) const {
    h.u8(static_cast<std::uint8_t>(kind));
    switch (kind) {
        case Kind::Rgb: for (auto v : rgb) h.u8(v); break;
        case Kind::Luma: h.f32(luma); break;
        case Kind::Cmyk: for (auto v : cmyk) h.f32(v); break;
    }
}

std::string_view Colorant::pdf_name() const { return process ? kProcessNames[*process & 3] : std::string_view(name); }

float Colorant::share(int k) const {
    if (process) return *process == k ? 1.0f : 0.0f;
    return cmyk[k];
}

bool Colorant::operator==(const Colorant& o) const {
    if (process || o.process) return process == o.process;
    if (name != o.name) return false;
    for (int k = 0; k < 4; ++k)
        if (!same_bits(cmyk[k], o.cmyk[k])) return false;
    return true;
}

std::optional<DeviceNSpace> DeviceNSpace::make(std::vector<Colorant> colorants) {
    if (colorants.empty() || colorants.size() > 32) return std::nullopt;
    std::set<std::string_view> names;
    for (const Colorant& c : colorants) {
        if (!c.process) {
            bool reserved = c.name.empty() || c.name == "All" || c.name == "None" ||
                            std::find(kProcessNames.begin(), kProcessNames.end(), c.name) != kProcessNames.end();
            if (reserved) return std::nullopt;
        } else if (*c.process > 3) {
            return std::nullopt;
        }
        if (!names.insert(c.pdf_name()).second) return std::nullopt;
    }
    return DeviceNSpace(std::make_shared<const std::vector<Colorant>>(std::move(colorants)));
}

void DeviceNSpace::hash(StableHasher& h) const {
    h.count(list_->size());
    for (const Colorant& c : *list_) {
        h.boolean(c.process.has_value());
        if (c.process) {
            h.u8(*c.process);
            continue;
        }
        h.text(c.name);
        for (float v : c.cmyk) h.f32(v);
    }
}

std::string SpotColor::colorant_name() const {
    switch (colorant) {
        case Colorant::None: return "None";
        case Colorant::All: return "All";
        case Colorant::Custom: return name;
    }
    return name;
}

float tint_complement(float t) {
    if (!std::isnan(t)) {
        auto n = static_cast<int>(std::clamp(std::round(t * 255.0f), 0.0f, 255.0f));
        if (same_bits(t, static_cast<float>(n / 255.0))) return static_cast<float>((255 - n) / 255.0);
    }
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, t).ptr;
    double d = 0;
    std::from_chars(text, end, d);
    return static_cast<float>(1.0 - d);
}

RegularColor Color::to_regular() const {
    if (const auto* r = regular()) return *r;
    if (const auto* s = separation()) return s->fallback;
    const DeviceNColor& n = std::get<DeviceNColor>(v_);
    const auto& inks = n.space.colorants();
    std::size_t count = std::min(n.tints.size(), inks.size());
    std::array<float, 4> out{};
    for (int k = 0; k < 4; ++k) {
        float keep = 1;
        for (std::size_t i = 0; i < count; ++i) keep *= 1 - n.tints[i] * inks[i].share(k);
        out[k] = unit(1 - keep);
    }
    return RegularColor::cmyk4(out[0], out[1], out[2], out[3]);
}

std::vector<float> Color::to_pdf_color() const {
    if (const auto* r = regular()) return r->components();
    if (const auto* s = separation()) return {s->tint};
    return std::get<DeviceNColor>(v_).tints;
}

void Color::hash(StableHasher& h) const {
    h.u8(static_cast<std::uint8_t>(v_.index()));
    if (const auto* r = regular()) {
        r->hash(h);
    } else if (const auto* s = separation()) {
        h.u8(static_cast<std::uint8_t>(s->colorant));
        h.text(s->name);
        s->fallback.hash(h);
        h.f32(s->tint);
    } else {
        const DeviceNColor& n = std::get<DeviceNColor>(v_);
        n.space.hash(h);
        h.count(n.tints.size());
        for (float t : n.tints) h.f32(t);
    }
}

bool same_color_space(const Color& a, const Color& b) {
    if (a.regular() && b.regular()) return a.regular()->kind == b.regular()->kind;
    if (a.device_n() && b.device_n()) return a.device_n()->space == b.device_n()->space;
    if (a.separation() && b.separation()) {
        const SpotColor& x = *a.separation();
        const SpotColor& y = *b.separation();
        return x.colorant == y.colorant && (x.colorant != SpotColor::Colorant::Custom || x.name == y.name) &&
               same_regular_value(x.fallback, y.fallback);
    }
    return false;
}

namespace {

struct Inks {
    std::array<float, 4> process{};
    std::array<bool, 4> named{};
    std::vector<std::pair<std::string, float>> spots;

    float spot(const std::string& name) const {
        for (const auto& [n, v] : spots)
            if (n == name) return v;
        return 0;
    }
};

struct SpotInk {
    std::string name;
    std::optional<SpotColor> space;  // tint unused
    std::optional<std::array<float, 4>> cmyk;
};

void add_spot(std::vector<SpotInk>& list, const std::string& name, const std::optional<SpotColor>& space,
              const std::optional<std::array<float, 4>>& cmyk) {
    for (SpotInk& s : list) {
        if (s.name != name) continue;
        if (!s.space) s.space = space;
        if (!s.cmyk) s.cmyk = cmyk;
        return;
    }
    list.push_back(SpotInk{name, space, cmyk});
}

// Nothing when the colour cannot be described by inks (RGB, or the All and None inks).
std::optional<Inks> describe(const Color& c, std::vector<SpotInk>& spots) {
    Inks out;
    if (const auto* r = c.regular()) {
        if (r->kind == RegularColor::Kind::Rgb) return std::nullopt;
        if (r->kind == RegularColor::Kind::Luma) out.process[3] = tint_complement(r->luma);
        else out.process = r->cmyk;
        return out;
    }
    if (const auto* s = c.separation()) {
        if (s->colorant != SpotColor::Colorant::Custom) return std::nullopt;
        std::optional<std::array<float, 4>> cmyk;
        if (s->fallback.kind == RegularColor::Kind::Cmyk) cmyk = s->fallback.cmyk;
        add_spot(spots, s->name, *s, cmyk);
        out.spots.emplace_back(s->name, s->tint);
        return out;
    }
    const DeviceNColor& n = *c.device_n();
    const auto& inks = n.space.colorants();
    for (std::size_t i = 0; i < std::min(n.tints.size(), inks.size()); ++i) {
        if (inks[i].process) {
            out.process[*inks[i].process] = n.tints[i];
            out.named[*inks[i].process] = true;
            continue;
        }
        add_spot(spots, inks[i].name, std::nullopt, inks[i].cmyk);
        out.spots.emplace_back(inks[i].name, n.tints[i]);
    }
    return out;
}

std::optional<std::vector<Color>> as_one_separation(const std::vector<Inks>& records, const SpotInk& ink) {
    SpotColor space;
    if (ink.space) space = *ink.space;
    else if (ink.cmyk) space = SpotColor{SpotColor::Colorant::Custom, ink.name,
                                         RegularColor::cmyk4((*ink.cmyk)[0], (*ink.cmyk)[1], (*ink.cmyk)[2], (*ink.cmyk)[3]), 0};
    else return std::nullopt;
    std::vector<Color> out;
    for (const Inks& r : records) {
        space.tint = unit(r.spot(ink.name));
        out.emplace_back(space);
    }
    return out;
}

std::optional<std::vector<Color>> as_device_n(const std::vector<Inks>& records, const std::vector<int>& used,
                                              const std::vector<SpotInk>& spots) {
    std::vector<Colorant> colorants;
    for (int k : used) colorants.push_back(Colorant::process_ink(static_cast<std::uint8_t>(k)));
    for (const SpotInk& s : spots) {
        if (!s.cmyk) return std::nullopt;
        colorants.push_back(Colorant::spot(s.name, *s.cmyk));
    }
    auto space = DeviceNSpace::make(std::move(colorants));
    if (!space) return std::nullopt;
    std::vector<Color> out;
    for (const Inks& r : records) {
        std::vector<float> tints;
        for (int k : used) tints.push_back(unit(r.process[k]));
        for (const SpotInk& s : spots) tints.push_back(unit(r.spot(s.name)));
        if (tints.size() != space->colorants().size()) return std::nullopt;
        out.emplace_back(DeviceNColor{std::move(tints), *space});
    }
    return out;
}

}  // namespace

std::optional<std::vector<Color>> common_color_space(const std::vector<Color>& colors) {
    if (colors.empty()) return std::nullopt;
    if (std::all_of(colors.begin(), colors.end(), [&](const Color& c) { return same_color_space(c, colors.front()); }))
        return std::nullopt;
    std::vector<Inks> records;
    std::vector<SpotInk> spots;
    for (const Color& c : colors) {
        auto inks = describe(c, spots);
        if (!inks) return std::nullopt;
        records.push_back(std::move(*inks));
    }
    std::vector<int> used;
    for (int k = 0; k < 4; ++k)
        if (std::any_of(records.begin(), records.end(), [k](const Inks& r) { return r.process[k] > 0 || r.named[k]; }))
            used.push_back(k);
    if (spots.empty()) {
        std::vector<Color> out;
        for (const Inks& r : records)
            out.emplace_back(RegularColor::cmyk4(unit(r.process[0]), unit(r.process[1]), unit(r.process[2]), unit(r.process[3])));
        return out;
    }
    if (spots.size() == 1 && used.empty()) return as_one_separation(records, spots.front());
    return as_device_n(records, used, spots);
}

}  // namespace ostrel::varnic
