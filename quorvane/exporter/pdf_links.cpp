#include "quorvane/exporter/pdf_links.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::exporter::pdf {

namespace vn = ostrel::varnic;

namespace {

void visit_store(const doc::EntityStore& store, const std::set<std::uint64_t>& taken, std::vector<PdfLink>& found) {
    for (const doc::Entity& e : store) {
        if (taken.contains(e.handle.value)) continue;
        if (auto url = object_hyperlink(e.common)) found.push_back({e.handle, std::move(*url)});
    }
}

}  // namespace

std::optional<std::string> object_hyperlink(const doc::Common& common) {
    const auto& x = common.xdata;
    auto app = std::find_if(x.begin(), x.end(), [](const doc::RawTag& t) {
        return t.code == 1001 && ostrel::base::equals_ascii_nocase(ostrel::base::trim_unicode(t.value), "PE_URL");
    });
    if (app == x.end()) return std::nullopt;
    for (auto it = app + 1; it != x.end() && it->code != 1001; ++it) {
        if (it->code != 1000) continue;
        const std::string_view url = ostrel::base::trim_unicode(it->value);
        if (url.empty() || url.size() > URL_LIMIT) return std::nullopt;
        return std::string(url);
    }
    return std::nullopt;
}

std::vector<PdfLink> build_links(const doc::Drawing& drawing, const PdfOptions& options) {
    std::vector<PdfLink> out;
    for (const PdfLink& l : options.links) {
        if (out.size() >= LINK_LIMIT) break;
        if (l.url.size() <= URL_LIMIT) out.push_back(l);
    }
    if (!options.hyperlinks) return out;
    std::set<std::uint64_t> taken;
    for (const PdfLink& l : out) taken.insert(l.handle.value);
    std::vector<PdfLink> found;
    visit_store(drawing.model, taken, found);
    for (const doc::Layout& l : drawing.layouts) visit_store(l.paper, taken, found);
    for (const auto& [name, block] : drawing.blocks) visit_store(block->entities, taken, found);
    std::stable_sort(found.begin(), found.end(),
                     [](const PdfLink& a, const PdfLink& b) { return a.handle.value < b.handle.value; });
    std::uint64_t last = 0;
    bool any = false;
    for (PdfLink& l : found) {
        if (any && l.handle.value == last) continue;
        any = true;
        last = l.handle.value;
        if (out.size() >= LINK_LIMIT) break;
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<PageLink> place_links(const render::DisplayList& list, const PageState& state,
                                  const std::vector<PdfLink>& links, std::uint64_t& budget) {
    std::vector<PageLink> out;
    if (links.empty() || budget == 0) return out;
    std::unordered_map<std::uint64_t, geom::Bounds2> boxes;
    for (const PdfLink& l : links) boxes.emplace(l.handle.value, geom::Bounds2{});
    for (const render::DPrim& p : list.prims) {
        if (p.kind == render::PrimKind::Infinite) continue;
        auto it = boxes.find(p.owner);
        if (it == boxes.end()) continue;
        const auto& pts = p.uses_tri_points() ? list.tri_points : list.points;
        if (std::uint64_t{p.start} + p.count > pts.size()) continue;
        for (std::uint32_t k = 0; k < p.count; ++k) it->second.extend(state.map.apply(pts[p.start + k]));
    }
    for (const PdfLink& l : links) {
        const geom::Bounds2& b = boxes.at(l.handle.value);
        if (b.is_empty()) continue;
        geom::Bounds2 r{{b.min.x - 2.0, b.min.y - 2.0}, {b.max.x + 2.0, b.max.y + 2.0}};
        r.min.x = std::max(r.min.x, state.clip.min.x);
        r.min.y = std::max(r.min.y, state.clip.min.y);
        r.max.x = std::min(r.max.x, state.clip.max.x);
        r.max.y = std::min(r.max.y, state.clip.max.y);
        if (!(r.max.x - r.min.x > 0.0) || !(r.max.y - r.min.y > 0.0)) continue;
        if (!uri(l.url)) continue;
        out.push_back({r, l.url});
    }
    if (out.size() > budget) out.resize(static_cast<std::size_t>(budget));
    budget -= out.size();
    return out;
}

void annotate(vn::Page& page, const std::vector<PageLink>& links, double page_height) {
    for (const PageLink& l : links) {
        auto target = uri(l.url);
        if (!target) continue;
        const float left = static_cast<float>(l.rect.min.x), right = static_cast<float>(l.rect.max.x);
        const float top = static_cast<float>(page_height - l.rect.max.y);
        const float bottom = static_cast<float>(page_height - l.rect.min.y);
        if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) continue;
        if (right < left || bottom < top || !std::isfinite(right - left) || !std::isfinite(bottom - top)) continue;
        vn::Annotation a;
        a.link.rect = vn::Rect{left, top, right, bottom};
        a.link.target = vn::Action{vn::UriAction{std::move(*target)}};
        page.add_annotation(std::move(a));
    }
}

std::optional<std::string> uri(std::string_view text) {
    const std::string_view t = ostrel::base::trim_unicode(text);
    if (t.empty() || t.size() > URL_LIMIT) return std::nullopt;
    const std::string scheme = ostrel::base::to_ascii_lower(t.substr(0, t.find(':')));
    if (scheme == "data" || scheme == "vbscript" || scheme == "javascript") return std::nullopt;
    std::string out;
    out.reserve(t.size());
    for (const char c : t) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x21 && b <= 0x7E) out += c;
        else out += fmt::format("%{:02X}", b);
    }
    return out;
}

}  // namespace quorvane::exporter::pdf
