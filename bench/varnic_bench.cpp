// PDF writing speed: many pages of paths, and one page of glyphs in three scripts with
// the font subsetting that finishing it needs.
#include <benchmark/benchmark.h>

#include <hb.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>

#include "ostrel/varnic/document.hpp"

namespace {

using namespace ostrel::varnic;

void BM_PathPages(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    const int paths = static_cast<int>(state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        Document d;
        for (int p = 0; p < pages; ++p) {
            Page page = d.start_page(PageSettings::with_size(842, 595));
            Surface s = page.surface();
            Stroke st;
            st.width = 0.5f;
            s.set_stroke(st);
            for (int i = 0; i < paths; ++i) {
                float x = static_cast<float>(i % 100) * 8, y = static_cast<float>(i / 100 % 70) * 8;
                Path path;
                path.move_to(x, y).line_to(x + 6, y + 1.5f).cubic_to(x + 7, y + 3, x + 2, y + 6, x, y + 5).close();
                (void)s.draw_path(path);
            }
        }
        auto r = std::move(d).finish();
        bytes = r ? r->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PathPages)->Args({1000, 10000})->Iterations(1)->Unit(benchmark::kMillisecond);

std::optional<Font> load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    auto data = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    return Font::new_variable(data, 0);
}

std::vector<VarnicGlyph> shape(const Font& font, const std::string& text) {
    hb_font_t* f = hb_font_create(font.hb_face());
    hb_buffer_t* b = hb_buffer_create();
    hb_buffer_add_utf8(b, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(b);
    hb_shape(f, b, nullptr, 0);
    unsigned n = 0;
    auto* info = hb_buffer_get_glyph_infos(b, &n);
    auto* pos = hb_buffer_get_glyph_positions(b, &n);
    std::set<std::size_t> starts;
    for (unsigned i = 0; i < n; ++i) starts.insert(info[i].cluster);
    float upem = font.info().units_per_em;
    std::vector<VarnicGlyph> out;
    for (unsigned i = 0; i < n; ++i) {
        VarnicGlyph g;
        g.glyph_id = info[i].codepoint;
        g.text_start = info[i].cluster;
        auto next = starts.upper_bound(g.text_start);
        g.text_end = next == starts.end() ? text.size() : *next;
        g.x_advance = pos[i].x_advance / upem;
        g.x_offset = pos[i].x_offset / upem;
        g.y_offset = pos[i].y_offset / upem;
        out.push_back(g);
    }
    hb_buffer_destroy(b);
    hb_font_destroy(f);
    return out;
}

// Cycles through a script's block so the subset holds many glyphs.
std::string text_of(char32_t first, char32_t count, std::size_t chars) {
    std::string s;
    for (std::size_t i = 0; i < chars; ++i) {
        char32_t c = first + static_cast<char32_t>(i % count);
        if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        if (i % 40 == 39) s += ' ';
    }
    return s;
}

void BM_GlyphPage(benchmark::State& state) {
    struct Script {
        const char* font;
        char32_t first, count;
    };
    const Script scripts[] = {
        {"/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf", 0x4E00, 3000},
        {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", 0x0E01, 46},
        {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", 0x0627, 20},
    };
    std::vector<std::tuple<Font, std::string, std::vector<VarnicGlyph>>> runs;
    std::size_t glyphs = 0;
    for (const auto& s : scripts) {
        auto font = load(s.font);
        if (!font) {
            state.SkipWithError("a benchmark font is missing");
            return;
        }
        std::string text = text_of(s.first, s.count, 20000 / 3 + 1);
        auto run = shape(*font, text);
        glyphs += run.size();
        runs.emplace_back(*font, text, std::move(run));
    }
    double finish_ms = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        Document d;
        {
            Page page = d.start_page(PageSettings::with_size(2000, 3000));
            Surface s = page.surface();
            float y = 20;
            for (auto& [font, text, run] : runs)
                for (std::size_t i = 0; i < run.size(); i += 100, y += 4)
                    (void)s.draw_glyphs(10, y, 3, std::span(run).subspan(i, std::min<std::size_t>(100, run.size() - i)),
                                        font, text);
        }
        auto t0 = std::chrono::steady_clock::now();
        auto r = std::move(d).finish();
        finish_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        bytes = r ? r->size() : 0;
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["finish_with_subsetting_ms"] = finish_ms;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_GlyphPage)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
