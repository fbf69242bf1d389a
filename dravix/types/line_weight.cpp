#include "dravix/types/line_weight.hpp"

#include <array>

namespace dravix {

std::uint8_t LineWeight::to_dwg_index() const {
    static constexpr std::array<std::uint16_t, 24> STANDARD = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                               53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    switch (kind) {
        case Kind::ByLayer: return 29;
        case Kind::ByBlock: return 30;
        case Kind::Default: return 31;
        case Kind::Value: break;
    }
    for (std::size_t i = 0; i < STANDARD.size(); ++i)
        if (STANDARD[i] == width) return static_cast<std::uint8_t>(i);
    return 31;
}

}  // namespace dravix
