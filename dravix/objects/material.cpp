#include "dravix/objects/opaque_kinds.hpp"

namespace dravix {
namespace {

// Not-equal that also counts a value that is not a number as changed.
bool differs(double value, double default_value) { return !(value == default_value); }

bool map_differs(const MaterialMap& m) {
    const MaterialMap d;
    if (!m.file_name.empty() || m.texture || differs(m.blend_factor, d.blend_factor) || m.settings != d.settings)
        return true;
    for (std::size_t i = 0; i < m.transform.size(); ++i)
        if (differs(m.transform[i], d.transform[i])) return true;
    return false;
}

}  // namespace

bool Material::has_advanced_data() const {
    constexpr std::size_t NORMAL = 6;
    return differs(indirect_bump_scale, 1.0) || differs(reflectance_scale, 1.0) || differs(transmittance_scale, 1.0) ||
           differs(luminance, 0.0) || differs(normal_map_strength, 1.0) || luminance_mode != 0 ||
           normal_map_method != 0 || advanced_read != 0 || two_sided || map_differs(maps[NORMAL]) || anonymous ||
           global_illumination != 0 || final_gather != 0 || differs(color_bleed_scale, 1.0);
}

}  // namespace dravix
