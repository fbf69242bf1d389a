// The colour values the PDF library paints with: plain device colours (RGB, grey,
// CMYK), single separations of a named ink, and DeviceN combinations of process and
// spot inks sharing one colorant list. Each says which colour space it lives in, what
// operands it writes, and which plain colour stands for it where only one can be written.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel/varnic/hash.hpp"

namespace ostrel::varnic {

struct RegularColor {
    enum class Kind : std::uint8_t { Rgb, Luma, Cmyk };
    Kind kind = Kind::Luma;
    std::array<std::uint8_t, 3> rgb{};
    float luma = 0;
    std::array<float, 4> cmyk{};

    static RegularColor rgb8(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        RegularColor c;
        c.kind = Kind::Rgb;
        c.rgb = {r, g, b};
        return c;
    }
    static RegularColor gray(float l) {
        RegularColor c;
        c.kind = Kind::Luma;
        c.luma = l;
        return c;
    }
    static RegularColor cmyk4(float c_, float m, float y, float k) {
        RegularColor c;
        c.kind = Kind::Cmyk;
        c.cmyk = {c_, m, y, k};
        return c;
    }
    bool operator==(const RegularColor&) const = default;
    // The component values written to a content stream (0 to 1 each).
    std::vector<float> components() const;
    void hash(StableHasher& h) const;
};

// One ink of a DeviceN space: a process ink (0 cyan to 3 black) or a named spot ink with
// the process amounts its full coverage stands for.
struct Colorant {
    std::optional<std::uint8_t> process;
    std::string name;  // spot only
    std::array<float, 4> cmyk{};

    static Colorant process_ink(std::uint8_t k) { return Colorant{k, {}, {}}; }
    static Colorant spot(std::string name, std::array<float, 4> cmyk) { return Colorant{{}, std::move(name), cmyk}; }
    // The name written into the colour space: the process ink's name or the spot's.
    std::string_view pdf_name() const;
    // How much of process component k full coverage of this ink gives.
    float share(int k) const;
    // Spot amounts compare bit for bit, so a NaN equals itself and 0 differs from -0.
    bool operator==(const Colorant& o) const;
};

// An immutable colorant list shared by every colour that uses it.
class DeviceNSpace {
public:
    // Nothing for an empty list, more than 32 inks, a spot with an empty or reserved name
    // (All, None or a process ink's name), or a name given twice.
    static std::optional<DeviceNSpace> make(std::vector<Colorant> colorants);
    const std::vector<Colorant>& colorants() const { return *list_; }
    // The same shared list, or lists equal ink by ink.
    bool operator==(const DeviceNSpace& o) const { return list_ == o.list_ || *list_ == *o.list_; }
    void hash(StableHasher& h) const;

private:
    explicit DeviceNSpace(std::shared_ptr<const std::vector<Colorant>> l) : list_(std::move(l)) {}
    std::shared_ptr<const std::vector<Colorant>> list_;
};

struct DeviceNColor {
    std::vector<float> tints;  // one per colorant, 0 to 1
    DeviceNSpace space;
    bool operator==(const DeviceNColor&) const = default;
};

// A named ink: a tint of 0 to 1, shown as the fallback colour where the ink is missing.
struct SpotColor {
    enum class Colorant : std::uint8_t { None, All, Custom };
    Colorant colorant = Colorant::Custom;
    std::string name;  // Custom
    RegularColor fallback;
    float tint = 1;
    std::string colorant_name() const;
    bool operator==(const SpotColor&) const = default;
};

// 1 minus a tint, exact on the 8-bit grid and otherwise taken from the tint's shortest
// decimal text, so 0.3 turns into the float nearest 0.7.
float tint_complement(float t);

class Color {
public:
    Color() = default;  // black grey
    Color(RegularColor c) : v_(c) {}
    Color(SpotColor c) : v_(std::move(c)) {}
    Color(DeviceNColor c) : v_(std::move(c)) {}
    static Color rgb8(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return RegularColor::rgb8(r, g, b); }
    static Color gray(float l) { return RegularColor::gray(l); }
    static Color cmyk4(float c, float m, float y, float k) { return RegularColor::cmyk4(c, m, y, k); }

    const RegularColor* regular() const { return std::get_if<RegularColor>(&v_); }
    const SpotColor* separation() const { return std::get_if<SpotColor>(&v_); }
    const DeviceNColor* device_n() const { return std::get_if<DeviceNColor>(&v_); }

    // The plain colour that stands for this one: itself, a separation's fallback, or the
    // CMYK a DeviceN colour's inks print as.
    RegularColor to_regular() const;
    // The operands of the colour-setting operators.
    std::vector<float> to_pdf_color() const;
    void hash(StableHasher& h) const;
    bool operator==(const Color&) const = default;

private:
    std::variant<RegularColor, SpotColor, DeviceNColor> v_;
};

// Whether two colours live in one colour space; tints and components are not compared.
bool same_color_space(const Color& a, const Color& b);

// The colours re-expressed in one space (CMYK, one separation, or DeviceN over the inks
// in use); nothing when they already share one or no common space exists.
std::optional<std::vector<Color>> common_color_space(const std::vector<Color>& colors);

}  // namespace ostrel::varnic
