#include "ostrel/varnic/color.hpp"

namespace ostrel::varnic {

std::vector<float> RegularColor::components() const {
    switch (kind) {
        case Kind::Rgb: return {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
        case Kind::Luma: return {luma};
        case Kind::Cmyk: return {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    }
    return {};
}

std::string SpotColor::colorant_name() const {
    switch (colorant) {
        case Colorant::None: return "None";
        case Colorant::All: return "All";
        case Colorant::Custom: return name;
    }
    return name;
}

void RegularColor::hash(StableHasher& h) const {
    h.u8(static_cast<std::uint8_t>(kind));
    switch (kind) {
        case Kind::Rgb: for (auto v : rgb) h.u8(v); break;
        case Kind::Luma: h.f32(luma); break;
        case Kind::Cmyk: for (auto v : cmyk) h.f32(v); break;
    }
}

}  // namespace ostrel::varnic
