#include "quorvane/doc/entities/pattern_line.hpp"

#include "quorvane/base/record_json.hpp"

namespace quorvane::record {

using doc::PatternLine;

void Codec<PatternLine>::write(Writer& w, const PatternLine& v) { w.json_value(to_value(v)); }

json Codec<PatternLine>::to_value(const PatternLine& v) {
    json o = json::object();
    detail::fields_to_value(o, v);
    return o;
}

std::expected<PatternLine, Error> Codec<PatternLine>::read(const json& v) {
    PatternLine out;
    Result<void> r;
    if (v.is_object()) {
        r = detail::read_fields(v, out);
    } else if (v.is_array()) {
        r = detail::read_fields_seq(v, 0, out);
    } else {
        return std::unexpected(err::invalid_type(v, detail::struct_expectation<PatternLine>()));
    }
    if (!r) return std::unexpected(r.error());
    return out;
}

// In the order the keys are written.
bool Codec<PatternLine>::visit(finite::Check& c, const PatternLine& v) {
    return Codec<double>::visit(c, v.angle) && Codec<std::vector<double>>::visit(c, v.dashes) &&
           Codec<std::array<double, 2>>::visit(c, v.delta) && Codec<std::array<double, 2>>::visit(c, v.origin);
}

}  // namespace quorvane::record
