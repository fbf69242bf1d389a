#include "quorvane/doc/entities/dim_assoc.hpp"

#include <array>

#include "quorvane/base/record_json.hpp"
#include "quorvane/base/record_kind_param.hpp"

namespace quorvane::record {

using doc::AssocSnap;
using doc::Handle;
using Kind = AssocSnap::Kind;

namespace {

template <class T>
Result<AssocSnap> make(const json& value, AssocSnap (*build)(T)) {
    auto r = Codec<T>::read(value);
    if (!r) return std::unexpected(r.error());
    return build(*r);
}

struct SnapKinds {
    using Value = AssocSnap;

    static constexpr std::array<std::string_view, 7> names{"start",    "end",          "mid",   "center",
                                                           "onCircle", "intersection", "vertex"};

    static std::string_view parameter_key(Kind k) {
        switch (k) {
            case Kind::OnCircle: return "angle";
            case Kind::Intersection: return "other";
            case Kind::Vertex: return "index";
            default: return {};
        }
    }

    static AssocSnap plain(Kind k) { return AssocSnap::plain(k); }

    static void write_parameter(Writer& w, AssocSnap v) {
        switch (v.kind()) {
            case Kind::OnCircle: return w.number(v.angle());
            case Kind::Intersection: return w.value(v.other());
            default: return w.uinteger(v.index());
        }
    }

    static json parameter_value(AssocSnap v) {
        switch (v.kind()) {
            case Kind::OnCircle: return Codec<double>::to_value(v.angle());
            case Kind::Intersection: return Codec<Handle>::to_value(v.other());
            default: return v.index();
        }
    }

    static Result<AssocSnap> read_parameter(Kind k, const json& value) {
        switch (k) {
            case Kind::OnCircle: return make<double>(value, &AssocSnap::on_circle);
            case Kind::Intersection: return make<Handle>(value, &AssocSnap::intersection);
            default: return make<std::uint64_t>(value, &AssocSnap::vertex);
        }
    }
};

using SnapCodec = KindParamCodec<SnapKinds>;

}  // namespace

void Codec<AssocSnap>::write(Writer& w, AssocSnap v) { SnapCodec::write(w, v); }

json Codec<AssocSnap>::to_value(AssocSnap v) { return SnapCodec::to_value(v); }

std::expected<AssocSnap, Error> Codec<AssocSnap>::read(const json& v) { return SnapCodec::read(v); }

bool Codec<AssocSnap>::visit(finite::Check& c, AssocSnap v) {
    return v.kind() != Kind::OnCircle || c.number(v.angle());
}

}  // namespace quorvane::record
