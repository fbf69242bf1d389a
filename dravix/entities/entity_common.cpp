#include "dravix/entities/entity_common.hpp"

#include "dravix/document/dwg_side_stores.hpp"

namespace dravix {

bool EntityCommon::operator==(const EntityCommon& o) const {
    auto same_raw = [](const std::shared_ptr<const RawRecord>& a, const std::shared_ptr<const RawRecord>& b) {
        if (!a || !b) return !a && !b;
        return a == b || *a == *b;
    };
    return handle == o.handle && owner_handle == o.owner_handle && layer == o.layer && layer_handle == o.layer_handle &&
           color == o.color && color_name == o.color_name && book_color_handle == o.book_color_handle &&
           line_weight == o.line_weight && linetype == o.linetype && linetype_handle == o.linetype_handle &&
           linetype_scale == o.linetype_scale && transparency == o.transparency && invisible == o.invisible &&
           extended_data == o.extended_data && graphics_data == o.graphics_data && reactors == o.reactors &&
           xdictionary_handle == o.xdictionary_handle && full_visual_style_handle == o.full_visual_style_handle &&
           face_visual_style_handle == o.face_visual_style_handle &&
           edge_visual_style_handle == o.edge_visual_style_handle && material_flags == o.material_flags &&
           material_handle == o.material_handle && shadow_flags == o.shadow_flags &&
           plot_style_flags == o.plot_style_flags && plot_style_handle == o.plot_style_handle &&
           entity_mode == o.entity_mode && has_ds_data == o.has_ds_data && r12_data == o.r12_data &&
           same_raw(raw_record, o.raw_record);
}

}  // namespace dravix
