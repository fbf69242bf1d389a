#include "quorvane/io/dxf_read/layouts_page.hpp"

#include "quorvane/io/dxf_write/layout_objects_read.hpp"

namespace quorvane::io::dxf_read::document {

doc::PageSetup layout_page_setup(std::span<const ostrel::dxf::Tag> plot, std::span<const ostrel::dxf::Tag> record) {
    return objects::page_setup(plot, record);
}

}  // namespace quorvane::io::dxf_read::document
