#include "dravix/objects/small_objects.hpp"

#include <cmath>

namespace dravix {
namespace {

// Group 70 bits in field order: bits 0..7, then 9..14.
constexpr int PLOT_BITS[14] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14};

template <class F>
void each_plot_flag(F&& f, auto& flags) {
    bool* fields[14] = {&flags.plot_viewport_borders, &flags.show_plot_styles, &flags.plot_centered,
                        &flags.plot_hidden, &flags.use_standard_scale, &flags.plot_plot_styles,
                        &flags.scale_line_weights, &flags.print_line_weights, &flags.draw_viewports_first,
                        &flags.model_type, &flags.update_paper, &flags.zoom_to_paper_on_update,
                        &flags.initializing, &flags.prev_plot_init};
    for (int i = 0; i < 14; ++i) f(*fields[i], PLOT_BITS[i]);
}

struct MLineBits {
    bool MLineStyleFlags::*flag;
    std::int32_t dxf, dwg;
};
constexpr MLineBits MLINE_BITS[8] = {
    {&MLineStyleFlags::fill_on, 1, 2},           {&MLineStyleFlags::display_miters, 2, 1},
    {&MLineStyleFlags::start_square_cap, 16, 16}, {&MLineStyleFlags::start_inner_arcs, 32, 64},
    {&MLineStyleFlags::start_round_cap, 64, 32},  {&MLineStyleFlags::end_square_cap, 256, 256},
    {&MLineStyleFlags::end_inner_arcs, 512, 1024}, {&MLineStyleFlags::end_round_cap, 1024, 512},
};

}  // namespace

PlotFlags PlotFlags::from_bits(std::int32_t word) {
    PlotFlags f;
    each_plot_flag([&](bool& flag, int bit) { flag = (word >> bit) & 1; }, f);
    f.raw = word & 0x8100;
    return f;
}

std::int32_t PlotFlags::to_bits() const {
    auto word = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw) & 0xFFFF8100u);
    PlotFlags copy = *this;
    each_plot_flag([&](bool& flag, int bit) { if (flag) word |= 1 << bit; }, copy);
    return word;
}

std::int16_t scaled_type_from_code(std::int16_t code) {
    auto u = static_cast<std::uint16_t>(code);
    if (u == 0) return 0;
    if (u >= 16 && u <= 31) return static_cast<std::int16_t>(u);
    return 1;
}

PlotSettings PlotSettings::make(std::string page_setup_name) {
    PlotSettings p;
    p.plot.page_setup_name = std::move(page_setup_name);
    return p;
}

Layout Layout::make(std::string name) {
    Layout l;
    l.name = std::move(name);
    return l;
}

std::int32_t MLineStyleFlags::to_bits() const {
    std::int32_t w = 0;
    for (const auto& b : MLINE_BITS)
        if (this->*b.flag) w |= b.dxf;
    return w;
}

std::int32_t MLineStyleFlags::to_dwg_bits() const {
    std::int32_t w = 0;
    for (const auto& b : MLINE_BITS)
        if (this->*b.flag) w |= b.dwg;
    return w;
}

MLineStyleFlags MLineStyleFlags::from_dwg_bits(std::int32_t word) {
    MLineStyleFlags f;
    for (const auto& b : MLINE_BITS) f.*b.flag = (word & b.dwg) != 0;
    return f;
}

MLineStyle MLineStyle::make(std::string name) {
    MLineStyle s;
    s.name = std::move(name);
    return s;
}

MLineStyle MLineStyle::standard() {
    MLineStyle s = make("Standard");
    s.elements = {{"BYLAYER", 0.5, Color::by_layer()}, {"BYLAYER", -0.5, Color::by_layer()}};
    return s;
}

ImageDefinition ImageDefinition::make(std::string file_name) {
    ImageDefinition d;
    d.file_name = std::move(file_name);
    return d;
}

MultiLeaderStyle MultiLeaderStyle::make(std::string name) {
    MultiLeaderStyle s;
    s.name = std::move(name);
    return s;
}

Scale Scale::make(std::string name, double paper_units, double drawing_units) {
    Scale s;
    s.name = std::move(name);
    s.paper_units = paper_units;
    s.drawing_units = drawing_units;
    s.is_unit_scale = std::fabs(paper_units - drawing_units) < 1e-10;
    return s;
}

DictionaryVariable DictionaryVariable::make(std::string name, std::string value) {
    DictionaryVariable v;
    v.name = std::move(name);
    v.value = std::move(value);
    return v;
}

std::optional<Handle> SortEntitiesTable::add_entry(Handle entity, Handle sort) {
    if (auto it = index.find(entity); it != index.end()) {
        Handle old = entries[it->second].sort;
        entries[it->second].sort = sort;
        return old;
    }
    index.emplace(entity, entries.size());
    entries.push_back({entity, sort});
    return std::nullopt;
}

}  // namespace dravix
