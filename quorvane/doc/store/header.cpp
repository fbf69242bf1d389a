#include "quorvane/doc/store/header.hpp"

#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/saturate.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {

std::optional<double> HVal::as_f64() const {
    if (const auto* i = get_int()) return static_cast<double>(*i);
    if (const auto* r = get_real()) return *r;
    if (const auto* s = get_str()) return ostrel::base::parse_real_trimmed(*s);
    return std::nullopt;
}

std::optional<std::int64_t> HVal::as_i64() const {
    if (const auto* i = get_int()) return *i;
    if (const auto* r = get_real()) {
        if (!std::isfinite(*r)) return std::nullopt;
        return ostrel::base::sat_cast<std::int64_t>(std::round(*r));
    }
    if (const auto* s = get_str()) return ostrel::base::parse_i64_trimmed(*s);
    return std::nullopt;
}

std::string normalise_header_name(std::string_view name) {
    while (!name.empty() && name.front() == '$') name.remove_prefix(1);
    return ostrel::base::to_ascii_upper(name);
}

const HVal* Header::get(std::string_view name) const {
    auto it = vars.find(normalise_header_name(name));
    return it == vars.end() ? nullptr : &it->second;
}

void Header::set(std::string_view name, HVal value) {
    vars.insert_or_assign(normalise_header_name(name), std::move(value));
}

void Header::set_str(std::string_view name, std::string_view text) {
    set(name, HVal::str(std::string{text}));
}

std::string Header::str(std::string_view name, std::string_view dflt) const {
    if (const HVal* v = get(name)) {
        if (const auto* s = v->get_str()) return *s;
    }
    return std::string{dflt};
}

double Header::f64(std::string_view name, double dflt) const {
    const HVal* v = get(name);
    if (!v) return dflt;
    auto f = v->as_f64();
    return f && std::isfinite(*f) ? *f : dflt;
}

std::int64_t Header::i64(std::string_view name, std::int64_t dflt) const { return integer(name).value_or(dflt); }

std::optional<std::int64_t> Header::integer(std::string_view name) const {
    const HVal* v = get(name);
    return v ? v->as_i64() : std::nullopt;
}

std::optional<SavedView> Header::saved_view() const {
    const HVal* ctr = get("VIEWCTR");
    const HVal* size = get("VIEWSIZE");
    if (!ctr || !ctr->is_point() || !size) return std::nullopt;
    // as_f64 gives none for a point and for unreadable text, as wanted here.
    const auto h = size->as_f64();
    const geom::Vec3& c = *ctr->get_point();
    if (!h || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(*h) || !(*h > 1e-9)) {
        return std::nullopt;
    }
    return SavedView{c.x, c.y, *h};
}

Header Header::common() {
    Header h;
    h.set_str("ACADVER", "AC1032");
    h.set_str("CLAYER", "0");
    h.set("CECOLOR", HVal::integer(256));
    h.set_str("CELTYPE", "ByLayer");
    h.set("CELWEIGHT", HVal::integer(-1));
    h.set("CELTSCALE", HVal::real(1.0));
    h.set("LTSCALE", HVal::real(1.0));
    h.set("PSLTSCALE", HVal::integer(1));
    h.set_str("TEXTSTYLE", "Standard");
    h.set_str("DIMSTYLE", "Standard");
    h.set_str("CMLEADERSTYLE", "Standard");
    h.set_str("CTABLESTYLE", "Standard");
    h.set("LUNITS", HVal::integer(2));
    h.set("LUPREC", HVal::integer(4));
    h.set("AUNITS", HVal::integer(0));
    h.set("AUPREC", HVal::integer(0));
    h.set("ANGBASE", HVal::real(0.0));
    h.set("ANGDIR", HVal::integer(0));
    h.set("PDMODE", HVal::integer(0));
    h.set("PDSIZE", HVal::real(0.0));
    h.set("FILLMODE", HVal::integer(1));
    h.set("MIRRTEXT", HVal::integer(0));
    h.set("ATTMODE", HVal::integer(1));
    h.set("THICKNESS", HVal::real(0.0));
    h.set("ELEVATION", HVal::real(0.0));
    h.set("LWDISPLAY", HVal::integer(0));
    h.set("INSBASE", HVal::point({0.0, 0.0, 0.0}));
    h.set("SNAPBASE", HVal::point({0.0, 0.0, 0.0}));
    h.set("SNAPANG", HVal::real(0.0));
    h.set("SNAPUNIT", HVal::point({0.5, 0.5, 0.0}));
    h.set("GRIDUNIT", HVal::point({0.5, 0.5, 0.0}));
    h.set_str("CANNOSCALE", "1:1");
    h.set("ANNOALLVISIBLE", HVal::integer(1));
    return h;
}

Header Header::metric() {
    Header h = common();
    h.set("MEASUREMENT", HVal::integer(1));
    h.set("INSUNITS", HVal::integer(4));
    h.set("TEXTSIZE", HVal::real(2.5));
    h.set("DIMSCALE", HVal::real(1.0));
    h.set("FILLETRAD", HVal::real(0.0));
    h.set("LIMMIN", HVal::point({0.0, 0.0, 0.0}));
    h.set("LIMMAX", HVal::point({420.0, 297.0, 0.0}));
    return h;
}

Header Header::imperial() {
    Header h = common();
    h.set("MEASUREMENT", HVal::integer(0));
    h.set("INSUNITS", HVal::integer(1));
    h.set("TEXTSIZE", HVal::real(0.2));
    h.set("DIMSCALE", HVal::real(1.0));
    h.set("FILLETRAD", HVal::real(0.0));
    h.set("CHAMFERA", HVal::real(0.0));
    h.set("CHAMFERB", HVal::real(0.0));
    h.set("LIMMIN", HVal::point({0.0, 0.0, 0.0}));
    h.set("LIMMAX", HVal::point({12.0, 9.0, 0.0}));
    return h;
}

}  // namespace quorvane::doc

namespace quorvane::record {

void Codec<doc::HVal>::write(Writer& w, const doc::HVal& v) {
    std::visit([&](const auto& x) { w.value(x); }, v.value());
}

json Codec<doc::HVal>::to_value(const doc::HVal& v) {
    return std::visit([](const auto& x) { return record::to_value(x); }, v.value());
}

bool Codec<doc::HVal>::visit(finite::Check& c, const doc::HVal& v) {
    return std::visit([&](const auto& x) { return Codec<std::remove_cvref_t<decltype(x)>>::visit(c, x); },
                      v.value());
}

}  // namespace quorvane::record
