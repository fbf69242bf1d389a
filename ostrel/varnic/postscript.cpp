#include "ostrel/varnic/postscript.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/stream.hpp"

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

void write_calculator_function(Ref r, const PostScriptProgram& ps, const std::vector<float>& domain,
                               std::size_t outputs, SerializeContext& ctx, ChunkContainer& cc) {
    ctx.seen_limits.merge(ps.limits());
    Chunk own = cc.new_chunk();
    FilterStream fs(ps.text(), FilterStream::Kind::Content, ctx.settings());
    fs.write_object(own, r, [&](Chunk& c) {
        c.key("FunctionType");
        c.integer(4);
        c.key("Domain");
        c.begin_array();
        for (float v : domain) c.real(v);
        c.end_array();
        c.key("Range");
        c.unit_ranges(outputs);
    });
    cc.functions_and_masks.push_back(std::move(own));
}

}  // namespace ostrel::varnic
