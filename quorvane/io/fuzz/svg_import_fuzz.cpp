// Fuzz entry for the SVG import: any bytes, plain or gzip-compressed, either
// become a drawing or a refusal. The entities made are walked once, so that
// geometry that escaped the finiteness checks shows up under the sanitizers.
#include <cstddef>
#include <cstdint>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/svg_import/svg_read.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto drawing = quorvane::io::svg_read::read({reinterpret_cast<const std::byte*>(data), size});
    if (!drawing) return 0;
    static volatile double sink = 0.0;
    for (const quorvane::doc::Entity& e : drawing->model.iter())
        for (const auto& g : e.kind.grips()) sink = sink + g.x + g.y;
    return 0;
}
