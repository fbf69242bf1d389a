#include "quorvane/io/io_error.hpp"

#include <fmt/format.h>

namespace quorvane::io {

std::string IoError::message() const {
    if (kind == Kind::UnsupportedType) return fmt::format("unsupported file type `{}`", text);
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find(PRODUCT_NAME, at)) != std::string::npos; at = hit + PRODUCT_NAME.size()) {
        out.append(text, at, hit - at);
        out += EDITION_NAME;
    }
    out.append(text, at, std::string::npos);
    return out;
}

}  // namespace quorvane::io
