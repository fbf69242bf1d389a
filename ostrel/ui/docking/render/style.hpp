#pragma once
// The one record of sizes, colours, switches and texts with which the dock draws a
// layout and resolves drags. It is built each frame from the toolkit's visual settings,
// may be adjusted field by field, and is checked before use; nothing else supplies the
// dock's sizes or colours.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace ostrel::ui::docking {

// 8-bit RGBA, premultiplied alpha.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct Stroke {
    float width = 0.0F;
    Color32 color;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

enum class FontFamily : std::uint8_t { Proportional, Monospace };

struct FontId {
    FontFamily family = FontFamily::Proportional;
    float size = 12.0F;
    friend bool operator==(const FontId&, const FontId&) = default;
};

// The toolkit's visual settings that the dock reads.
struct Visuals {
    Stroke noninteractive_border;
    Stroke window_stroke;
    Color32 panel_fill;
    Color32 extreme_bg;
    Color32 active_bg_fill;
    Color32 text;
    std::optional<Color32> weak_text;
    float weak_text_alpha = 0.6F;
    Color32 selection;
    Color32 window_fill;
};

struct DockStyle {
    FontId font;
    float tab_bar_height = 26.0F;
    float split_gap = 4.0F;
    std::optional<float> dock_gap;
    float min_group_height = 40.0F;
    float tab_strip_reserve = 40.0F;
    float squeezed_tab_width = 54.0F;
    float window_header_height = 14.0F;
    float extra_zone_size = 28.0F;
    float zone_fraction = 1.0F / 3.0F;
    float group_gap = 4.0F;
    float column_header_height = 14.0F;
    float column_row_height = 28.0F;
    float dock_strip_width = 28.0F;
    float dock_drop_depth = 28.0F;
    float icon_size = 20.0F;
    float iconic_width_min = 36.0F;
    float iconic_width_max = 240.0F;
    float iconic_label_width = 96.0F;

    Stroke border;
    Stroke window_border;
    Color32 background;
    Color32 tab_bar_fill;
    Color32 active_fill;
    Color32 text;
    Color32 weak_text;
    Color32 accent;
    Color32 window_fill;
    Color32 blocked_cover;

    std::array<bool, 4> body_zone_sides{true, true, true, true};  // left, right, top, bottom
    bool fixed_drop_zones = false;
    bool tab_strip_drops_only = true;
    bool mirrored = false;
    bool close_others_entry = false;
    bool maximize_entry = false;
    bool show_undock_hint = false;
    bool tab_variant = false;
    bool float_on_empty_drop = true;
    bool dock_drops = true;
    bool dock_on_drop = true;  // a unit dragged by its handle docks where it is dropped
    bool close_entries = true;
    bool window_close_button = true;
    bool tab_wheel = false;
    bool middle_click_close = false;

    std::string float_panel = "Float Panel";
    std::string close_panel = "Close Panel";
    std::string move_panel_to_group = "Move Panel to Group";
    std::string panels = "Panels";
    std::string resize_panels = "Resize panels";
    std::string resize_panel_window = "Resize panel window";
    std::string move_tab_group = "Move tab group";
    std::string close_tab_group = "Close Tab Group";
    std::string minimize = "Minimize";
    std::string expand = "Expand";
    std::string float_tab_group = "Float Tab Group";
    std::string move_group_to = "Move Group To";
    std::string auto_collapse_iconic = "Auto-Collapse Iconic Panels";
    std::string move_panel_column = "Move panel column";
    std::string collapse_to_icons = "Collapse to Icons";
    std::string expand_panels = "Expand Panels";
    std::string collapse_column_to_icons = "Collapse column to icons";
    std::string expand_column = "Expand column";
    std::string move_panel_window = "Move panel window";
    std::string close_panel_window = "Close panel window";
    std::string close_others = "Close Other Panels in Group";
    std::string maximize_frame = "Maximize Frame";
    std::string restore_frame_size = "Restore Frame Size";
    std::string undock_hint = "Hold {key} to undock";

    static DockStyle from_visuals(const Visuals& v);
    bool valid() const;
};

inline Color32 scaled(Color32 c, float factor) {
    auto channel = [&](std::uint8_t x) {
        const float f = static_cast<float>(x) * factor + 0.5F;
        return static_cast<std::uint8_t>(std::clamp(f, 0.0F, 255.0F));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

inline DockStyle DockStyle::from_visuals(const Visuals& v) {
    DockStyle s;
    s.border = v.noninteractive_border;
    s.window_border = v.window_stroke;
    s.background = v.panel_fill;
    s.tab_bar_fill = v.extreme_bg;
    s.active_fill = v.active_bg_fill;
    s.text = v.text;
    s.accent = v.selection;
    s.window_fill = v.window_fill;
    s.weak_text = v.weak_text ? *v.weak_text : scaled(v.text, v.weak_text_alpha);
    s.blocked_cover = scaled(v.panel_fill, 0.6F);
    return s;
}

inline bool DockStyle::valid() const {
    auto size = [](float x) { return std::isfinite(x) && x >= 0.0F && x <= 4096.0F; };
    for (float x : {tab_bar_height, split_gap, min_group_height, border.width, font.size, tab_strip_reserve,
                    squeezed_tab_width, window_border.width, window_header_height, extra_zone_size, zone_fraction,
                    group_gap, column_header_height, column_row_height, dock_strip_width, dock_drop_depth, icon_size,
                    iconic_width_min, iconic_width_max, iconic_label_width})
        if (!size(x)) return false;
    if (zone_fraction > 0.5F || !(group_gap > 0.0F) || !(font.size > 0.0F) || !(tab_bar_height > 0.0F) ||
        iconic_width_min > iconic_width_max)
        return false;
    return !dock_gap || size(*dock_gap);
}

}  // namespace ostrel::ui::docking
