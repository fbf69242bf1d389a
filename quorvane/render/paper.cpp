#include "quorvane/render/paper.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::render::paper {

namespace {

constexpr double IN = 25.4;

double measurement_unit(const doc::Drawing& d) {
    const doc::HVal* v = d.header.get("MEASUREMENT");
    const std::int64_t* n = v != nullptr ? v->get_int() : nullptr;
    return n != nullptr && *n == 1 ? 1.0 : IN;
}

double setup_unit(const doc::Drawing& d, const doc::PageSetup& s) {
    if (s.paper_mm) return *s.paper_mm ? 1.0 : IN;
    return measurement_unit(d);
}

std::string normalised(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        const ostrel::base::Utf8Char ch = ostrel::base::utf8_at(s, i);
        const char32_t cp = ch.cp;
        i += std::max<std::size_t>(ch.len, 1);
        if (ostrel::base::is_unicode_space(cp) || cp == U'-' || cp == U'_') continue;
        for (std::size_t k = start; k < i; ++k) out += ostrel::base::ascii_lower(s[k]);
    }
    return out;
}

double usable_size(double v, double fallback) {
    if (!std::isfinite(v) || v <= 0.0) return fallback;
    return std::min(v, 100'000.0);
}

}  // namespace

const std::array<PaperSize, 25> PAPER_SIZES{{
    {"ISO A0 (841.00 x 1189.00 MM)", {"A0", "ISO A0"}, 841, 1189, false},
    {"ISO A1 (594.00 x 841.00 MM)", {"A1", "ISO A1"}, 594, 841, false},
    {"ISO A2 (420.00 x 594.00 MM)", {"A2", "ISO A2"}, 420, 594, false},
    {"ISO A3 (297.00 x 420.00 MM)", {"A3", "ISO A3"}, 297, 420, false},
    {"ISO A4 (210.00 x 297.00 MM)", {"A4", "ISO A4"}, 210, 297, false},
    {"ISO A5 (148.00 x 210.00 MM)", {"A5", "ISO A5"}, 148, 210, false},
    {"ISO A6 (105.00 x 148.00 MM)", {"A6", "ISO A6"}, 105, 148, false},
    {"ISO B0 (1000.00 x 1414.00 MM)", {"B0", "ISO B0"}, 1000, 1414, false},
    {"ISO B1 (707.00 x 1000.00 MM)", {"B1", "ISO B1"}, 707, 1000, false},
    {"ISO B2 (500.00 x 707.00 MM)", {"B2", "ISO B2"}, 500, 707, false},
    {"ISO B3 (353.00 x 500.00 MM)", {"B3", "ISO B3"}, 353, 500, false},
    {"ISO B4 (250.00 x 353.00 MM)", {"B4", "ISO B4"}, 250, 353, false},
    {"ISO B5 (176.00 x 250.00 MM)", {"B5", "ISO B5"}, 176, 250, false},
    {"ANSI A (8.50 x 11.00 Inches)", {"ANSI A", "Letter", "A-size"}, 8.5 * IN, 11 * IN, true},
    {"Legal (8.50 x 14.00 Inches)", {"Legal"}, 8.5 * IN, 14 * IN, true},
    {"ANSI B (11.00 x 17.00 Inches)", {"ANSI B", "Tabloid", "Ledger", "B-size"}, 11 * IN, 17 * IN, true},
    {"ANSI C (17.00 x 22.00 Inches)", {"ANSI C", "C-size"}, 17 * IN, 22 * IN, true},
    {"ANSI D (22.00 x 34.00 Inches)", {"ANSI D", "D-size"}, 22 * IN, 34 * IN, true},
    {"ANSI E (34.00 x 44.00 Inches)", {"ANSI E", "E-size"}, 34 * IN, 44 * IN, true},
    {"ARCH A (9.00 x 12.00 Inches)", {"ARCH A"}, 9 * IN, 12 * IN, true},
    {"ARCH B (12.00 x 18.00 Inches)", {"ARCH B"}, 12 * IN, 18 * IN, true},
    {"ARCH C (18.00 x 24.00 Inches)", {"ARCH C"}, 18 * IN, 24 * IN, true},
    {"ARCH D (24.00 x 36.00 Inches)", {"ARCH D"}, 24 * IN, 36 * IN, true},
    {"ARCH E1 (30.00 x 42.00 Inches)", {"ARCH E1"}, 30 * IN, 42 * IN, true},
    {"ARCH E (36.00 x 48.00 Inches)", {"ARCH E"}, 36 * IN, 48 * IN, true},
}};

const PaperSize* paper_size(std::string_view name) {
    const std::string q = normalised(name);
    if (q.empty()) return nullptr;
    for (const PaperSize& row : PAPER_SIZES) {
        if (normalised(row.name) == q) return &row;
        for (std::string_view a : row.aliases) {
            if (!a.empty() && normalised(a) == q) return &row;
        }
    }
    return nullptr;
}

Sheet sheet_of(const doc::Drawing& drawing, const doc::PageSetup& s) {
    const double u = setup_unit(drawing, s);
    const double w = usable_size(s.width_mm, 215.9), h = usable_size(s.height_mm, 279.4);
    const double W = (s.landscape ? std::max(w, h) : std::min(w, h)) / u;
    const double H = (s.landscape ? std::min(w, h) : std::max(w, h)) / u;
    std::array<double, 4> m{};
    for (std::size_t i = 0; i < 4; ++i) {
        const double v = s.margins_mm[i];
        m[i] = (std::isfinite(v) && v >= 0.0 ? v : 0.0) / u;
    }
    Sheet out;
    out.size = {W, H};
    out.unit_mm = u;
    if (m[0] + m[2] >= W || m[1] + m[3] >= H) out.printable = {{0.0, 0.0}, {W, H}};
    else out.printable = {{m[0], m[1]}, {W - m[2], H - m[3]}};
    return out;
}

std::optional<Sheet> sheet(const doc::Drawing& drawing, std::string_view name) {
    const doc::Layout* found = nullptr;
    for (const doc::Layout& l : drawing.layouts) {
        if (l.name == name) {
            found = &l;
            break;
        }
    }
    if (found == nullptr) {
        for (const doc::Layout& l : drawing.layouts) {
            if (ostrel::base::equals_ascii_nocase(l.name, name)) {
                found = &l;
                break;
            }
        }
    }
    if (found == nullptr) return std::nullopt;
    return sheet_of(drawing, found->page_setup);
}

double unit_mm_of(const doc::Drawing& drawing, doc::Handle handle) {
    for (const doc::Layout& l : drawing.layouts) {
        if (l.paper.get(handle) != nullptr) return setup_unit(drawing, l.page_setup);
    }
    return measurement_unit(drawing);
}

doc::PageSetup model_page(const doc::Drawing& drawing) {
    doc::PageSetup page;
    std::string_view choice;
    const doc::HVal* ins = drawing.header.get("INSUNITS");
    const std::int64_t* u = ins != nullptr ? ins->get_int() : nullptr;
    if (u != nullptr) {
        static constexpr std::array<std::int64_t, 10> INCH{1, 2, 3, 8, 9, 10, 21, 22, 23, 24};
        if (std::find(INCH.begin(), INCH.end(), *u) != INCH.end()) choice = "ANSI A";
        else if ((*u >= 4 && *u <= 7) || (*u >= 11 && *u <= 20)) choice = "A4";
    }
    if (choice.empty()) choice = measurement_unit(drawing) == 1.0 ? "A4" : "ANSI A";
    const PaperSize* row = paper_size(choice);
    page.paper = std::string(row->name);
    page.width_mm = row->width_mm;
    page.height_mm = row->height_mm;
    page.paper_mm = !row->inches;
    return page;
}

SavedPlot saved_plot(const doc::PageSetup& s) {
    SavedPlot out;
    const auto& w = s.plot_window;
    if (ostrel::base::equals_ascii_nocase(s.plot_area, "window") &&
        std::all_of(w.begin(), w.end(), [](double v) { return std::isfinite(v); })) {
        const geom::Bounds2 box{{std::min(w[0], w[2]), std::min(w[1], w[3])}, {std::max(w[0], w[2]), std::max(w[1], w[3])}};
        if (box.width() > 0.0 && box.height() > 0.0) out.window = box;
    }
    out.fit = s.scale_to_fit && (out.window || ostrel::base::equals_ascii_nocase(s.plot_area, "extents"));
    out.use_scale = !s.scale_to_fit && std::isfinite(s.scale) && s.scale > 0.0 && std::abs(s.scale - 1.0) > 1e-9;
    out.scale = s.scale;
    out.center = s.center;
    return out;
}

}  // namespace quorvane::render::paper
