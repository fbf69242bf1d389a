// Clickable links over drawing objects in a PDF: the caller's handle-to-URL
// pairs, and the hyperlinks the objects carry in their extended data. Each
// becomes a link annotation over the area where its object is drawn on a
// page. URLs come from drawings and requests, so only web-style targets pass:
// script and inline-data schemes are refused and unsafe bytes are
// percent-encoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/varnic/page.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/exporter/options.hpp"
#include "quorvane/exporter/pdf_state.hpp"
#include "quorvane/render/display.hpp"

namespace quorvane::exporter::pdf {

inline constexpr std::size_t URL_LIMIT = 2048;
inline constexpr std::uint64_t ANNOTATION_BUDGET = 100'000;

struct PageLink {
    geom::Bounds2 rect;  // page space, points
    std::string url;
};

// The document's links: the caller's first, then the objects' own in handle order.
std::vector<PdfLink> build_links(const doc::Drawing& drawing, const PdfOptions& options);

// The links of one page, cut to the budget, which they lower.
std::vector<PageLink> place_links(const render::DisplayList& list, const PageState& state,
                                  const std::vector<PdfLink>& links, std::uint64_t& budget);

void annotate(ostrel::varnic::Page& page, const std::vector<PageLink>& links, double page_height);

// The URL to write, or none when it is refused.
std::optional<std::string> uri(std::string_view text);

// The object's "PE_URL" hyperlink, when it carries a usable one.
std::optional<std::string> object_hyperlink(const doc::Common& common);

}  // namespace quorvane::exporter::pdf
