// A page being drawn: its one surface, its link annotations, and the finishing step that
// writes its content stream at once and leaves the page dictionary for the document's end.
#pragma once

#include <cstdint>
#include <expected>
#include <vector>

#include "ostrel/varnic/page_types.hpp"
#include "ostrel/varnic/stream.hpp"
#include "ostrel/varnic/surface.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

class Page {
public:
    Page(SerializeContext& ctx, ChunkContainer& cc, PageSettings settings, std::size_t index);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The page's drawing surface, origin at the top-left corner, y down, in points.
    Surface surface();
    void add_annotation(Annotation a) { annotations_.push_back(std::move(a)); }
    void finish();
    std::size_t index() const { return index_; }

private:
    SerializeContext& ctx_;
    ChunkContainer& cc_;
    PageSettings settings_;
    std::size_t index_;
    Stream stream_;
    std::vector<Annotation> annotations_;
    std::uint32_t mcids_ = 0;
    bool finished_ = false;
};

// Writes the page's annotations and dictionary when the document is finished.
std::expected<void, VarnicError> serialize_page(InternalPage& page, Ref ref, SerializeContext& ctx,
                                                ChunkContainer& cc);
// Writes the page-label number tree under `root` when a page has a label.
void serialize_page_labels(SerializeContext& ctx, ChunkContainer& cc, Ref root);

}  // namespace ostrel::varnic
