// Fuzz entry for the whole-file DXF reader: tags, sections, tables, blocks,
// entities and objects through to the drawing. A drawing that reads is then
// written as DXF text and read again; our own file must always read, so a
// refusal of it stops the run like a crash does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/write.hpp"

namespace {

auto read(std::span<const std::byte> bytes) { return quorvane::io::dxf_read::read_budgeted(bytes); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto first = read({reinterpret_cast<const std::byte*>(data), size});
    if (!first) return 0;
    const std::string written = quorvane::io::dxf_write::write(first->drawing).text;
    const auto second = read(std::as_bytes(std::span{written.data(), written.size()}));
    if (!second) {
        std::fprintf(stderr, "the written drawing does not read back: %s\n", second.error().message().c_str());
        std::abort();
    }
    return 0;
}
