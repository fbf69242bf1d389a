#include "quorvane/io/source/svg_pending.hpp"

namespace quorvane::io::source {

std::expected<doc::Drawing, IoError> read_svg(std::span<const std::byte>, bool) {
    return std::unexpected(IoError{"Opening SVG files is not available yet in Quorvane."});
}

}  // namespace quorvane::io::source
