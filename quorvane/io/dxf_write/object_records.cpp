#include "quorvane/io/dxf_write/object_records.hpp"

#include "quorvane/io/dxf_write/write.hpp"

namespace quorvane::io::dxf_raw {

std::vector<ObjectRecord> object_records(const doc::Drawing& drawing) {
    using ostrel::dxf::version::Version;
    const ostrel::dxf::TagList tags = dxf_write::sections::tags_for(drawing, Version::R2018, Version::R2018, false);
    return object_records(tags.tags());
}

}  // namespace quorvane::io::dxf_raw
