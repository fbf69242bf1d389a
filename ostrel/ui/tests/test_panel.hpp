#pragma once
// The panel type the docking tests use: nine panels, the first one a canvas that the
// application's permission rule pins in place.

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string_view>

#include "ostrel/ui/docking/model.hpp"

namespace ostrel::ui::testing {

enum class Pan : std::uint8_t { Canvas, Tools, Calc, Layers, Props, Xref, Lib, Boq, Blocks };

inline constexpr Pan C = Pan::Canvas;
inline constexpr Pan T = Pan::Tools;
inline constexpr Pan Q = Pan::Calc;
inline constexpr Pan L = Pan::Layers;
inline constexpr Pan R = Pan::Props;
inline constexpr Pan X = Pan::Xref;
inline constexpr Pan B = Pan::Lib;
inline constexpr Pan O = Pan::Boq;
inline constexpr Pan K = Pan::Blocks;

// The canvas may not move, float or close and takes no tabs; every other panel may do all.
inline docking::Permissions app_permissions(const Pan& p) {
    if (p == Pan::Canvas) return {false, false, false, false, true};
    return docking::Permissions::all();
}

// Panels past the nine named ones, for layouts that need many distinct panels.
inline Pan extra(int i) { return static_cast<Pan>(16 + i); }

}  // namespace ostrel::ui::testing

namespace ostrel::ui::docking {
inline void PrintTo(const LayoutError& e, std::ostream* os) { *os << e.message(); }
}  // namespace ostrel::ui::docking

namespace ostrel::ui::docking {
template <>
struct PanelNames<testing::Pan> {
    static std::span<const std::string_view> names() {
        static constexpr std::array<std::string_view, 9> list{"canvas",     "toolSets", "quickCalc", "layers", "properties",
                                                              "externalReferences", "blockLibrary", "boq", "blocks"};
        return list;
    }
    static std::size_t index(const testing::Pan& p) { return static_cast<std::size_t>(p); }
    static testing::Pan at(std::size_t i) { return static_cast<testing::Pan>(i); }
};
}  // namespace ostrel::ui::docking
