// Repairs after a DXF read that concern no handle collisions: "ACAD" first in
// the application table, owners and space markers of every entity, and image
// file names taken from their definitions.
#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

// "*PAPER_SPACE" in ASCII upper case, optionally followed by digits only.
bool is_paper_space_block_name(std::string_view name) {
    constexpr std::string_view PREFIX = "*PAPER_SPACE";
    if (name.size() < PREFIX.size() || ascii_upper(name.substr(0, PREFIX.size())) != PREFIX) return false;
    for (char c : name.substr(PREFIX.size()))
        if (!ostrel::base::is_ascii_digit(c)) return false;
    return true;
}

}  // namespace

void CadDocument::move_acad_application_first() {
    if (app_ids.empty() || ascii_iequal(app_ids.record_at(0).name, "ACAD")) return;
    const AppId* acad = app_ids.get("ACAD");
    if (!acad) return;
    Table<AppId> rebuilt(app_ids.handle());
    rebuilt.add_or_replace(*acad);
    for (const auto& e : app_ids.entries())
        if (&e.record != acad) rebuilt.add_or_replace(e.record);
    app_ids = std::move(rebuilt);
}

void CadDocument::assign_entity_owners_and_spaces() {
    if (!entity_index_->empty()) {
        for (const auto& entry : block_records.entries())
            for (Handle h : entry.record.entities) {
                auto it = entity_index_->find(h.value);
                if (it == entity_index_->end() || it->second >= entities_.size()) continue;
                EntityCommon& c = make_unique_value(entities_.slot_mut(it->second)).common_mut();
                if (c.owner_handle.is_null()) c.owner_handle = entry.record.handle;
            }
    }
    std::vector<Handle> paper_blocks;
    for (const auto& entry : block_records.entries())
        if (is_paper_space_block_name(entry.record.name)) paper_blocks.push_back(entry.record.handle);
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        EntityCommon& c = make_unique_value(entities_.slot_mut(i)).common_mut();
        if (c.owner_handle.is_null())
            c.owner_handle = c.in_paper_space() ? header.paper_space_block : header.model_space_block;
        EntityMode mode = c.owner_handle == header.model_space_block ? EntityMode::ModelSpace
                          : std::find(paper_blocks.begin(), paper_blocks.end(), c.owner_handle) != paper_blocks.end()
                              ? EntityMode::PaperSpace
                              : EntityMode::ByOwner;
        c.entity_mode = static_cast<std::uint8_t>(mode);
    }
}

void CadDocument::fill_image_file_names() {
    std::map<Handle, std::string> names;
    for (const auto& [h, o] : objects)
        if (const auto* d = o.get<ImageDefinition>(); d && !d->file_name.empty()) names[h] = d->file_name;
    if (names.empty()) return;
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const auto* image = entities_.at(i)->get<RasterImage>();
        if (!image || !image->file_name.empty() || !image->image_definition) continue;
        auto it = names.find(*image->image_definition);
        if (it == names.end()) continue;
        make_unique_value(entities_.slot_mut(i)).get<RasterImage>()->file_name = it->second;
    }
}

}  // namespace dravix
