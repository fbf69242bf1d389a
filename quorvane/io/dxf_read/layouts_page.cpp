#include "quorvane/io/dxf_read/layouts_page.hpp"

#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_shared/plot_settings.hpp"

namespace quorvane::io::dxf_read::document {

doc::PageSetup layout_page_setup(std::span<const ostrel::dxf::Tag> plot, std::span<const ostrel::dxf::Tag> record) {
    const auto units = dxf_ext::xdata_list(dxf_ext::xdata(record, dxf_ext::APP), "PSUNITS");
    const ostrel::dxf::Tag* value = ostrel::dxf::first_tag(units, 1070);
    return dxf_shared::plot_settings::page_setup(plot, value ? std::optional(value->value.as_i64()) : std::nullopt);
}

}  // namespace quorvane::io::dxf_read::document
