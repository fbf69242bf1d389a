#include "quorvane/io/dxf_shared/key_form.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::io::dxf_shared {

std::string key_form(std::string_view text) { return ostrel::base::to_ascii_upper(ostrel::base::trim_ascii(text)); }

}  // namespace quorvane::io::dxf_shared
