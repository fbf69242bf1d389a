#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/io/dxf_read/read.hpp"

namespace quorvane::io::dxf_read::document {

namespace {

// The layouts whose paper-space view the file held (and the reader dropped).
std::set<std::string, std::less<>> with_paper_view(const ReadContext& rx, const LayoutMap& layouts,
                                                   std::string_view default_layout) {
    std::set<std::string, std::less<>> out;
    for (const PaperView& v : rx.dropped_paper_views) {
        if (!v.block) {
            if (auto l = paper_layout(v.owner, v.paper, rx, layouts, default_layout)) out.insert(std::move(*l));
            continue;
        }
        const std::string b = ostrel::base::to_ascii_upper(*v.block);
        if (!is_paper_block(b)) continue;
        const auto it = layouts.find(b);
        out.insert(it != layouts.end() ? it->second : std::string(default_layout));
    }
    return out;
}

void renumber(doc::EntityStore& store) {
    struct Found {
        doc::Entity entity;
        std::uint32_t position;
    };
    std::vector<Found> viewports;
    std::uint32_t position = 0;
    for (const doc::Entity& e : store) {
        if (position != std::numeric_limits<std::uint32_t>::max()) ++position;
        if (doc::kind_is<doc::Viewport>(e.kind)) viewports.push_back({e, position});
    }
    const auto id = [](const Found& f) { return doc::kind_get<doc::Viewport>(f.entity.kind).id; };
    bool all_zero = true, has_sheet = false;
    for (const Found& f : viewports) {
        all_zero = all_zero && id(f) == 0;
        has_sheet = has_sheet || id(f) == 1;
    }
    if (all_zero) {
        for (Found& f : viewports) {
            doc::kind_get<doc::Viewport>(f.entity.kind).id = f.position;
            store.replace(std::move(f.entity));
        }
    } else if (!has_sheet && !viewports.empty() && viewports.front().position == 1 && id(viewports.front()) == 0) {
        doc::kind_get<doc::Viewport>(viewports.front().entity.kind).id = 1;
        store.replace(std::move(viewports.front().entity));
    }
}

}  // namespace

void renumber_viewports(doc::Drawing& d, const ReadContext& rx, const LayoutMap& layouts, std::string_view default_layout) {
    const auto kept = with_paper_view(rx, layouts, default_layout);
    for (doc::Layout& l : d.layouts)
        if (!kept.contains(l.name)) renumber(l.paper);
}

}  // namespace quorvane::io::dxf_read::document
