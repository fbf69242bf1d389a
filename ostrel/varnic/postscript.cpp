#include "ostrel/varnic/postscript.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ostrel::varnic {

void PostScriptProgram::token(std::string_view t) {
    if (!body_.empty() && body_.back() != '{') body_ += ' ';
    body_ += t;
}

PostScriptProgram& PostScriptProgram::real(float v) {
    std::string s;
    append_real(s, v);
    // A whole value must still read as a real, or "mul" and "index" would see an integer.
    if (s.find('.') == std::string::npos) s += ".0";
    token(s);
    if (std::isfinite(v)) limits_.real = std::max(limits_.real, std::fabs(v));
    return *this;
}

PostScriptProgram& PostScriptProgram::integer(std::int64_t v) {
    std::string s;
    append_integer(s, v);
    token(s);
    limits_.integer = std::max(limits_.integer, v < 0 ? -v : v);
    return *this;
}

PostScriptProgram& PostScriptProgram::op(std::string_view name) {
    token(name);
    return *this;
}

PostScriptProgram& PostScriptProgram::open() {
    token("{");
    return *this;
}

PostScriptProgram& PostScriptProgram::close() {
    body_ += '}';
    return *this;
}

}  // namespace ostrel::varnic
