// The generated DXF files the tag, read, write and render benchmarks share:
// lines, polylines, texts, inserts and hatches, a little over 100 MB of ASCII
// DXF, and a file of one million lines; each built once per process.
#pragma once

#include <string>

namespace dxf_sample {

const std::string& ascii_file();
// One million LINE entities in model space, nothing else.
const std::string& million_lines();

}  // namespace dxf_sample
