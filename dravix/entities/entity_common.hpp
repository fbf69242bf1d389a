// The data at the start of every entity record: identity, ownership, display
// properties, extended data and the record kept from a DWG read. The document,
// the readers and the writers reach it for any kind through EntityType.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dravix/types/color.hpp"
#include "dravix/types/handle.hpp"
#include "dravix/types/line_weight.hpp"
#include "dravix/types/transparency.hpp"
#include "dravix/xdata/extended_data.hpp"

namespace dravix {

// Defined with the document's DWG side stores, which fix its content.
struct RawRecord;

// Release-12 record data, filled and used only by the release-12 reader and writer.
struct R12Data {
    std::vector<std::optional<std::int16_t>> values;
    std::optional<std::int16_t> extra;
    bool operator==(const R12Data&) const = default;
};

// Where an entity lives, as the DWG entity mode gives it.
enum class EntityMode : std::uint8_t { ByOwner = 0, PaperSpace = 1, ModelSpace = 2 };

struct EntityCommon {
    Handle handle{};
    Handle owner_handle{};
    std::string layer = "0";
    std::optional<Handle> layer_handle;
    Color color = Color::by_layer();
    std::optional<std::string> color_name;
    std::optional<Handle> book_color_handle;
    LineWeight line_weight = LineWeight::by_layer();
    std::string linetype;  // empty: by layer
    std::optional<Handle> linetype_handle;
    double linetype_scale = 1.0;
    Transparency transparency = Transparency::by_layer();
    bool invisible = false;
    ExtendedData extended_data;
    std::optional<std::vector<std::uint8_t>> graphics_data;
    std::vector<Handle> reactors;
    std::optional<Handle> xdictionary_handle;
    std::optional<Handle> full_visual_style_handle, face_visual_style_handle, edge_visual_style_handle;
    std::uint8_t material_flags = 0;
    std::optional<Handle> material_handle;
    std::uint8_t shadow_flags = 0;
    std::uint8_t plot_style_flags = 0;
    std::optional<Handle> plot_style_handle;
    std::optional<std::uint8_t> entity_mode;  // EntityMode values; none when not given
    bool has_ds_data = false;
    std::optional<R12Data> r12_data;
    std::shared_ptr<const RawRecord> raw_record;

    bool in_paper_space() const { return entity_mode == static_cast<std::uint8_t>(EntityMode::PaperSpace); }
    // Raw records compare by content; a NaN linetype scale is unequal to itself.
    bool operator==(const EntityCommon& o) const;
};

}  // namespace dravix
