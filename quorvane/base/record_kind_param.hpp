// The JSON form shared by small value classes that are one of a few kinds, each
// kind either bare or carrying one named parameter (a dimension's kind, the
// point an associative dimension snaps to). It is the externally tagged form:
// a bare kind is its name ("end"); a kind with a parameter is a one-key object
// whose body holds the parameter under its key ({"vertex": {"index": 3}}) or
// is an array holding just the parameter ({"vertex": [3]}). A bare kind also
// reads from {"end": null} and {"end": {}}.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "quorvane/base/record_json.hpp"

namespace quorvane::record {

// `KindTable` lists the kinds of the value class and how each parameter is read and written:
//   using Value = ...;   // has kind(), returning Value::Kind, an enum numbered from 0
//   static constexpr std::array<std::string_view, N> names;       // in Kind order
//   static std::string_view parameter_key(Kind);                  // empty for a bare kind
//   static Value plain(Kind);                                     // a bare kind's value
//   static void write_parameter(Writer&, Value);
//   static json parameter_value(Value);
//   static Result<Value> read_parameter(Kind, const json& parameter);
template <class KindTable>
struct KindParamCodec {
    using Value = typename KindTable::Value;
    using Kind = typename Value::Kind;

    static void write(Writer& w, const Value& v) {
        const std::string_view key = KindTable::parameter_key(v.kind());
        if (key.empty()) return w.string(name_of(v.kind()));
        w.object_begin();
        w.key(name_of(v.kind()));
        w.object_begin();
        w.key(key);
        KindTable::write_parameter(w, v);
        w.object_end();
        w.object_end();
    }

    static json to_value(const Value& v) {
        const std::string_view key = KindTable::parameter_key(v.kind());
        if (key.empty()) return std::string(name_of(v.kind()));
        json body = json::object();
        body[std::string(key)] = KindTable::parameter_value(v);
        json o = json::object();
        o[std::string(name_of(v.kind()))] = std::move(body);
        return o;
    }

    static Result<Value> read(const json& v) {
        if (v.is_string()) {
            auto k = kind_named(v.get_ref<const std::string&>());
            if (!k) return std::unexpected(k.error());
            if (!KindTable::parameter_key(*k).empty()) return std::unexpected(err::invalid_type(v, "struct variant"));
            return KindTable::plain(*k);
        }
        if (!v.is_object()) return std::unexpected(err::invalid_type(v, "string or map"));
        if (v.size() != 1) return std::unexpected(err::invalid_value(v, "map with a single key"));
        const auto entry = v.begin();
        auto k = kind_named(entry.key());
        if (!k) return std::unexpected(k.error());
        const json& body = entry.value();
        const std::string_view key = KindTable::parameter_key(*k);
        if (!key.empty()) return read_body(*k, key, body);
        if (body.is_null() || (body.is_object() && body.empty())) return KindTable::plain(*k);
        return std::unexpected(err::invalid_type(body, "unit variant"));
    }

private:
    static std::string_view name_of(Kind k) { return KindTable::names[static_cast<std::size_t>(k)]; }

    static Result<Kind> kind_named(const std::string& name) {
        for (std::size_t i = 0; i < KindTable::names.size(); ++i)
            if (KindTable::names[i] == name) return static_cast<Kind>(i);
        return std::unexpected(err::unknown_variant(name, KindTable::names));
    }

    static Result<Value> read_body(Kind k, std::string_view key, const json& body) {
        if (body.is_object()) {
            const auto it = body.find(key);
            if (it == body.end()) return std::unexpected(err::missing_field(key));
            return KindTable::read_parameter(k, *it);
        }
        if (body.is_array()) {
            if (body.size() != 1)
                return std::unexpected(err::invalid_length(body.size(), "struct variant with 1 element"));
            return KindTable::read_parameter(k, body[0]);
        }
        return std::unexpected(err::invalid_type(body, "struct variant"));
    }
};

}  // namespace quorvane::record
