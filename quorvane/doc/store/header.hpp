// The drawing's named settings, in the manner of the DXF header section
// ("$LTSCALE", "$INSBASE", ...): the current layer and styles, units, limits,
// the saved view. Names are normalised (leading "$" removed, ASCII upper-cased)
// by every operation, so "$ltscale", "$$LTSCALE" and "LtScale" are one key.
// The map is open: callers that must remove a variable do so by its stored name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// One header variable's value. Variant order: Int, Real, Str, Point.
// Two-dimensional variables are stored as points with z = 0.
class HVal {
public:
    using Value = std::variant<std::int64_t, double, std::string, geom::Vec3>;

    HVal() = default;  // Int 0
    HVal(Value v) : value_(std::move(v)) {}

    static HVal integer(std::int64_t v) { return HVal{Value{std::in_place_index<0>, v}}; }
    static HVal real(double v) { return HVal{Value{std::in_place_index<1>, v}}; }
    static HVal str(std::string v) { return HVal{Value{std::in_place_index<2>, std::move(v)}}; }
    static HVal point(geom::Vec3 v) { return HVal{Value{std::in_place_index<3>, v}}; }

    bool is_int() const { return value_.index() == 0; }
    bool is_real() const { return value_.index() == 1; }
    bool is_str() const { return value_.index() == 2; }
    bool is_point() const { return value_.index() == 3; }

    // Direct access; null when the value is of another kind.
    const std::int64_t* get_int() const { return std::get_if<0>(&value_); }
    const double* get_real() const { return std::get_if<1>(&value_); }
    const std::string* get_str() const { return std::get_if<2>(&value_); }
    const geom::Vec3* get_point() const { return std::get_if<3>(&value_); }

    const Value& value() const { return value_; }

    // Real as stored (even non-finite), Int converted, Str parsed as a decimal
    // float text ("inf"/"nan" accepted); Point gives none.
    std::optional<double> as_f64() const;
    // Int as stored, finite Real rounded half away from zero and saturated,
    // Str as an optional sign and digits only; Point gives none.
    std::optional<std::int64_t> as_i64() const;

    bool operator==(const HVal&) const = default;

private:
    Value value_{};
};

// Leading "$" characters (all of them) removed, then ASCII a-z upper-cased.
std::string normalise_header_name(std::string_view name);

struct SavedView {
    double x = 0.0;
    double y = 0.0;
    double height = 0.0;
    bool operator==(const SavedView&) const = default;
};

class Header {
public:
    using Map = std::map<std::string, HVal, std::less<>>;

    // Kept open on purpose: the dimension-variable synchronisation and the
    // current-colour command erase entries by their stored (normalised) name.
    Map vars;

    const HVal* get(std::string_view name) const;
    void set(std::string_view name, HVal value);
    void set_str(std::string_view name, std::string_view text);

    std::string str(std::string_view name, std::string_view dflt) const;
    // The default also when the value is unreadable or not finite.
    double f64(std::string_view name, double dflt) const;
    std::int64_t i64(std::string_view name, std::int64_t dflt) const;
    // The one rule for a variable read as a whole number, wherever one is
    // read: an integer as stored, a finite real rounded half away from zero
    // (so MEASUREMENT 1.0 is 1), a text holding a whole number; none when the
    // variable is missing or reads as none of these.
    std::optional<std::int64_t> integer(std::string_view name) const;
    // MEASUREMENT reads as 1.
    bool is_metric() const { return integer("MEASUREMENT") == 1; }

    // Centre (x, y) of "VIEWCTR" and the height "VIEWSIZE" when both are usable.
    std::optional<SavedView> saved_view() const;

    std::size_t size() const { return vars.size(); }

    static Header common();
    static Header metric();
    static Header imperial();

    bool operator==(const Header&) const = default;
};

}  // namespace quorvane::doc

namespace quorvane::record {
class Writer;
}

// Written without a tag, by variant: integer, number (null when not finite),
// string, or the Vec3 object. System-variable queries and override maps report
// values this way; nothing reads it back, so there is no reader.
template <>
struct quorvane::record::Codec<quorvane::doc::HVal> {
    static void write(record::Writer& w, const quorvane::doc::HVal& v);
    static nlohmann::json to_value(const quorvane::doc::HVal& v);
    static bool visit(finite::Check& c, const quorvane::doc::HVal& v);
};
