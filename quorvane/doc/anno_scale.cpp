#include "quorvane/doc/anno_scale.hpp"

#include <array>
#include <string>

namespace quorvane::doc {

std::vector<AnnoScale> metric_scales() {
    static constexpr std::array<int, 12> reductions{1, 2, 4, 5, 8, 10, 16, 20, 30, 40, 50, 100};
    static constexpr std::array<int, 5> enlargements{2, 4, 8, 10, 100};
    std::vector<AnnoScale> out;
    out.reserve(reductions.size() + enlargements.size());
    for (int x : reductions) out.push_back({"1:" + std::to_string(x), 1.0, static_cast<double>(x)});
    for (int x : enlargements) out.push_back({std::to_string(x) + ":1", static_cast<double>(x), 1.0});
    return out;
}

std::vector<AnnoScale> imperial_scales() {
    struct Arch {
        const char* name;
        double inches;
    };
    static constexpr std::array<Arch, 16> architectural{{
        {"1/128\" = 1'-0\"", 0.0078125}, {"1/64\" = 1'-0\"", 0.015625}, {"1/32\" = 1'-0\"", 0.03125},
        {"1/16\" = 1'-0\"", 0.0625},     {"3/32\" = 1'-0\"", 0.09375},  {"1/8\" = 1'-0\"", 0.125},
        {"3/16\" = 1'-0\"", 0.1875},     {"1/4\" = 1'-0\"", 0.25},      {"3/8\" = 1'-0\"", 0.375},
        {"1/2\" = 1'-0\"", 0.5},         {"3/4\" = 1'-0\"", 0.75},      {"1\" = 1'-0\"", 1.0},
        {"1-1/2\" = 1'-0\"", 1.5},       {"3\" = 1'-0\"", 3.0},         {"6\" = 1'-0\"", 6.0},
        {"1'-0\" = 1'-0\"", 12.0},
    }};
    std::vector<AnnoScale> out = metric_scales();
    for (const Arch& a : architectural) out.push_back({a.name, a.inches, 12.0});
    return out;
}

}  // namespace quorvane::doc
