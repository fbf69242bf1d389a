// The generated DXF file the tag, read and write benchmarks share: lines,
// polylines, texts, inserts and hatches, a little over 100 MB of ASCII DXF,
// built once per process.
#pragma once

#include <string>

namespace dxf_sample {

const std::string& ascii_file();

}  // namespace dxf_sample
