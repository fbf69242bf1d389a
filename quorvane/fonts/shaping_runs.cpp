#include "quorvane/fonts/shaping_runs.hpp"

#include <hb.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "quorvane/fonts/fallback.hpp"
#include "quorvane/fonts/stroke_font.hpp"
#include "quorvane/fonts/text_font.hpp"

namespace quorvane::fonts::complex {

namespace {

// The source of a character that does not simply continue the face run before it.
Src choose(char32_t c, const SubRun* prev, const ttf::Face* style, const FontQuery& fonts) {
    if (is_zero_width(c)) return Src::of(Src::Kind::Skip);
    if (style && (is_white_space(c) || fonts.has_glyph(*style, c))) return Src::of(*style);
    if (!style && (is_white_space(c) || fonts.has_stroke_glyph(c))) return Src::of(Src::Kind::Stroke);
    // Staying in the face already in use keeps a word in one face where it can.
    if (prev && prev->src.face && fonts.has_glyph(*prev->src.face, c)) return prev->src;
    if (auto f = fonts.fallback_for(c)) return Src::of(*f);
    // The style face draws its own missing glyph rather than a box.
    if (style) return Src::of(*style);
    return Src::of(Src::Kind::Missing);
}

struct BufferDeleter {
    void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

// Glyph positions are in the font's scale units; this turns them into 1/1000 em.
double per_mille(int scale, unsigned upem) {
    if (scale != 0) return 1000.0 / scale;
    return 1000.0 / (upem == 0 ? 1 : upem);
}

constexpr std::size_t MAX_MATCHED_CLUSTER = 32;

// Gives the glyphs `members` (output order) of one cluster the characters [c0, c1).
void assign_cluster(std::span<const char32_t> chars, std::span<const HbGlyph> glyphs,
                    std::span<const std::size_t> members, std::size_t c0, std::size_t c1,
                    const CmapFn& cmap, std::vector<char32_t>& out) {
    std::size_t n = c1 - c0;
    std::vector<bool> used(n, false);
    if (n <= MAX_MATCHED_CLUSTER) {
        auto gids = cmap(chars.subspan(c0, n));
        for (std::size_t g : members) {
            for (std::size_t j = 0; j < n && j < gids.size(); ++j) {
                if (!used[j] && gids[j] && *gids[j] == glyphs[g].gid) {
                    used[j] = true;
                    out[g] = chars[c0 + j];
                    break;
                }
            }
        }
    }
    std::size_t next = 0;
    for (std::size_t g : members) {
        if (out[g] != NO_CHAR) continue;
        while (next < n && used[next]) ++next;
        if (next == n) break;
        used[next] = true;
        out[g] = chars[c0 + next];
    }
}

}  // namespace

FontQuery real_fonts() {
    return FontQuery{
        [](const ttf::Face& f, char32_t c) { return f.has_glyph(c); },
        [](char32_t c) { return ttf::fallback_for(c); },
        [](char32_t c) { return stroke::glyph(c).has_value(); },
    };
}

std::vector<SubRun> sub_runs(std::span<const char32_t> chars, const bidi::VisualRun& run,
                             const ttf::Face* style, const FontQuery& fonts) {
    std::vector<SubRun> out;
    std::size_t end = std::min(run.end, chars.size());
    for (std::size_t i = run.start; i < end; ++i) {
        char32_t c = chars[i];
        SubRun* prev = out.empty() ? nullptr : &out.back();
        bool prev_face = prev && prev->src.kind == Src::Kind::Face;
        // Marks and joiners belong to the glyphs they attach to.
        if (prev_face && (is_zero_width(c) || bidi::is_nsm(c))) {
            prev->end = i + 1;
            continue;
        }
        Src src = choose(c, prev_face ? prev : nullptr, style, fonts);
        if (prev && prev->src == src) {
            prev->end = i + 1;
        } else {
            out.push_back(SubRun{std::move(src), i, i + 1});
        }
    }
    if (run.rtl) std::reverse(out.begin(), out.end());
    return out;
}

std::vector<HbGlyph> shape_face_run(const ttf::Face& face, std::span<const bidi::PresChar> input,
                                    bool rtl) {
    ttf::HbFont font = face.open();
    if (!font || input.empty()) return {};
    std::unique_ptr<hb_buffer_t, BufferDeleter> buf(hb_buffer_create());
    hb_buffer_set_content_type(buf.get(), HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (const auto& p : input)
        hb_buffer_add(buf.get(), static_cast<hb_codepoint_t>(p.ch), static_cast<unsigned>(p.src));
    hb_buffer_set_direction(buf.get(), rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buf.get());
    hb_shape(font.get(), buf.get(), nullptr, 0);
    if (!hb_buffer_allocation_successful(buf.get())) return {};

    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf.get(), &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf.get(), nullptr);
    if (n > 0 && (!info || !pos)) return {};
    int xs = 0, ys = 0;
    hb_font_get_scale(font.get(), &xs, &ys);
    unsigned upem = hb_face_get_upem(hb_font_get_face(font.get()));
    double kx = per_mille(xs, upem), ky = per_mille(ys, upem);
    std::vector<HbGlyph> out;
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        out.push_back(HbGlyph{info[i].cluster, pos[i].x_advance * kx, pos[i].x_offset * kx,
                              pos[i].y_offset * ky, info[i].codepoint});
    }
    return out;
}

std::vector<char32_t> glyph_chars(std::span<const char32_t> chars, std::span<const HbGlyph> glyphs,
                                  std::size_t end, const CmapFn& cmap) {
    std::vector<char32_t> out(glyphs.size(), NO_CHAR);
    end = std::min(end, chars.size());
    // Cluster starts in text order, each with its glyphs in output order; a cluster's
    // characters run to the next start.
    std::vector<std::pair<std::size_t, std::size_t>> by_cluster;  // (cluster, glyph)
    by_cluster.reserve(glyphs.size());
    for (std::size_t g = 0; g < glyphs.size(); ++g) by_cluster.emplace_back(glyphs[g].cluster, g);
    std::stable_sort(by_cluster.begin(), by_cluster.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < by_cluster.size();) {
        std::size_t c0 = by_cluster[i].first;
        members.clear();
        for (; i < by_cluster.size() && by_cluster[i].first == c0; ++i) members.push_back(by_cluster[i].second);
        std::size_t c1 = i < by_cluster.size() ? std::min(by_cluster[i].first, end) : end;
        if (c0 < c1) assign_cluster(chars, glyphs, members, c0, c1, cmap, out);
    }
    for (char32_t& c : out)
        if (c != NO_CHAR && is_white_space(c)) c = NO_CHAR;
    return out;
}

}  // namespace quorvane::fonts::complex
