// Fuzzes the control server's request line check and reader, and the reply it
// builds for a refusal, with a fixed token.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "apps/quorvane/request_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view token = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    auto outcome = quorvane::control_server::parse_line(line, token);
    if (auto* refusal = std::get_if<quorvane::control_server::Refusal>(&outcome))
        (void)refusal->reply().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    else if (auto* parsed = std::get_if<quorvane::control_server::ParsedLine>(&outcome))
        (void)parsed->params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
