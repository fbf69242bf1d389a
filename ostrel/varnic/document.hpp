// A PDF document being written: pages are started on it, optional content groups and
// the outline are registered on it, and finish turns it into the bytes of one file or
// into one VarnicError.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/metadata.hpp"
#include "ostrel/varnic/optional_content.hpp"
#include "ostrel/varnic/outline.hpp"
#include "ostrel/varnic/page.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {

class Document {
public:
    explicit Document(SerializeSettings settings = {});
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Page start_page(PageSettings settings = {});
    OcgId add_optional_content_group(std::string_view name, bool visible);
    // Draws into a stream of its own (a pattern cell or a mask), origin top-left as given.
    std::shared_ptr<const Stream> draw_stream(const std::function<void(Surface&)>& draw);
    void set_metadata(Metadata m) { cc_->metadata = std::move(m); }
    void set_outline(Outline o) { ctx_->globals.outline.get() = std::move(o); }
    void set_tag_tree(TagTree t) { ctx_->globals.tag_tree.get() = std::move(t); }
    void set_show_layers_panel(bool on) { ctx_->optional_content.show_layers_panel = on; }
    const SerializeSettings& settings() const { return ctx_->settings(); }

    // Consumes the document.
    std::expected<std::string, VarnicError> finish() &&;

private:
    std::expected<void, VarnicError> write_globals();
    void write_output_intents();
    std::unique_ptr<SerializeContext> ctx_;
    std::unique_ptr<ChunkContainer> cc_;
};

}  // namespace ostrel::varnic
