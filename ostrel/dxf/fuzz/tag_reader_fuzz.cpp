// Fuzz entry for the DXF tag reader. Every input is read twice: as it stands
// (ASCII, or binary when it opens with the sentinel) and behind the binary
// sentinel, so that one corpus drives both readers. What a list holds is then
// touched once, so a view that points outside the input or the list's own
// storage shows up under the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ostrel/dxf/reader.hpp"

namespace {

// Small enough that a hostile count fails fast instead of exhausting memory.
constexpr std::uint64_t kFuzzTagLimit = 1u << 20;

void read_and_touch(std::span<const std::byte> bytes) {
    auto tags = ostrel::dxf::parse_with_limit(bytes, kFuzzTagLimit);
    if (!tags) return;
    std::size_t sum = 0;
    for (const auto& t : *tags) {
        sum += static_cast<std::size_t>(t.code);
        if (t.value.is_text()) {
            const auto text = t.text();
            for (char c : text) sum += static_cast<unsigned char>(c);
        } else {
            sum += static_cast<std::size_t>(t.value.as_i64());
        }
    }
    volatile std::size_t sink = sum;
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    read_and_touch({bytes, size});

    std::string binary(ostrel::dxf::kBinarySentinel);
    binary.append(reinterpret_cast<const char*>(data), size);
    read_and_touch({reinterpret_cast<const std::byte*>(binary.data()), binary.size()});
    return 0;
}
