#include <cmath>
#include <string>

#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_shared/angles.hpp"

namespace quorvane::io::dxf_read::document {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::ValueKind;
using Values = std::span<const Tag>;

std::optional<double> finite(const Tag* t) {
    if (t == nullptr) return std::nullopt;
    if (t->value.kind() == ValueKind::Real && !std::isfinite(t->value.real_value())) return std::nullopt;
    return t->f64();
}

// Snap spacing must be positive; a grid spacing of 0 follows the snap.
void unit_pair(doc::Header& h, const std::string& name, Values v) {
    const auto x = finite(ostrel::dxf::first_tag(v, 10)), y = finite(ostrel::dxf::first_tag(v, 20));
    if (!x || !y) return;
    const bool usable = name == "SNAPUNIT" ? (*x > 0 && *y > 0) : (*x >= 0 && *y >= 0);
    if (usable) h.set(name, doc::HVal::point({*x, *y, 0.0}));
}

// The character code as UTF-8 when it is a printable Unicode scalar value.
std::optional<std::string> separator(std::int64_t code) {
    if (code < 32 || (code >= 127 && code <= 159) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    std::string out;
    ostrel::base::append_utf8(out, static_cast<char32_t>(code));
    return out;
}

void integer(doc::Header& h, const std::string& name, std::int64_t v) {
    if (name != "DIMDSEP") return h.set(name, doc::HVal::integer(v));
    if (auto text = separator(v)) h.set(name, doc::HVal::str(std::move(*text)));
}

void single(doc::Header& h, const std::string& name, const Tag& t) {
    switch (t.value.kind()) {
        case ValueKind::Real: {
            double v = t.value.real_value();
            if (name == "ANGBASE") v *= kDegToRad;
            if (name == "DIMJOGANG") v = std::round(v * dxf_shared::kRadToDeg * 1e9) / 1e9;
            return h.set(name, doc::HVal::real(v));
        }
        case ValueKind::Int: return integer(h, name, t.value.int_value());
        // Flags such as $PSTYLEMODE and $LWDISPLAY are numbers to the drawing.
        case ValueKind::Bool: return integer(h, name, t.value.bool_value() ? 1 : 0);
        case ValueKind::Str:
        case ValueKind::Binary: return h.set(name, doc::HVal::str(std::string(t.text())));
    }
}

void variable(doc::Header& h, std::string_view raw_name, Values v) {
    const std::string name = doc::normalise_header_name(raw_name);
    if (name == "SNAPUNIT" || name == "GRIDUNIT") return unit_pair(h, name, v);
    if (v.size() == 1) return single(h, name, v[0]);
    if ((v.size() == 2 || v.size() == 3) && v[0].code == 10) {
        const double z = v.size() == 3 ? v[2].f64() : 0.0;
        h.set(name, doc::HVal::point({v[0].f64(), v[1].f64(), z}));
    }
}

}  // namespace

void read_header(std::span<const Tag> section, doc::Header& header) {
    std::size_t i = 0;
    while (i < section.size()) {
        if (section[i].code != 9) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < section.size() && section[end].code != 9) ++end;
        variable(header, section[i].str(), section.subspan(i + 1, end - i - 1));
        i = end;
    }
}

}  // namespace quorvane::io::dxf_read::document
