#include "quorvane/engine/engine_error.hpp"

namespace quorvane::engine {

std::string edition_text(std::string_view text) {
    constexpr std::string_view product = "Quorvane", edition = "Tirvano";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, product.size()) == product) {
            out += edition;
            i += product.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace quorvane::engine
