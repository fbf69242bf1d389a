// The PostScript calculator programs of type 4 functions (DeviceN tint transforms and
// function-based shadings): tokens separated by single spaces, nested blocks in braces,
// and the largest numbers written, for the conformance limits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/varnic/chunk.hpp"

namespace ostrel::varnic {

class PostScriptProgram {
public:
    PostScriptProgram& real(float v);
    PostScriptProgram& integer(std::int64_t v);
    PostScriptProgram& op(std::string_view name);
    PostScriptProgram& open();
    PostScriptProgram& close();
    // The whole program in one outer block.
    std::string text() const { return "{" + body_ + "}"; }
    const std::string& body() const { return body_; }
    const Limits& limits() const { return limits_; }

private:
    void token(std::string_view t);
    std::string body_;
    Limits limits_;
};

class SerializeContext;
class ChunkContainer;

// Writes the program as a type 4 function object `r` over `domain` (a low and high value
// per input) with `outputs` results in 0 to 1, in a stream chunk of its own, and counts
// its numbers toward the document's limits.
void write_calculator_function(Ref r, const PostScriptProgram& ps, const std::vector<float>& domain,
                               std::size_t outputs, SerializeContext& ctx, ChunkContainer& cc);

}  // namespace ostrel::varnic
