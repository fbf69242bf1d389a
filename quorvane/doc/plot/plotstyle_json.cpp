// The JSON form of plot styles and tables, and the plot-style table file.

#include "ostrel/base/white_space.hpp"
#include "quorvane/base/json_pretty.hpp"
#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/store/file_json.hpp"
#include "quorvane/doc/plot/plot_style.hpp"

#include <fmt/format.h>

#include <type_traits>

namespace quorvane::doc::plotstyle {
namespace {

using nlohmann::json;
using OptionalRgb = std::optional<color::Rgb>;

constexpr VersionedFile FILE_KIND{.what = "plot style table",
                                  .marker = "quorvanePlotStyleTable",
                                  .version = 1,
                                  .max_bytes = MAX_FILE_BYTES};

// Only "name" is always written; every other key only when it overrides the object's own
// property, so the object style "Normal" is {"name": "Normal"}.
bool written(std::string_view key, const PlotStyle& s) {
    if (key == "description") return !s.description.empty();
    if (key == "color") return s.color.has_value();
    if (key == "grayscale") return s.grayscale;
    if (key == "screening") return s.screening < MAX_SCREENING;
    if (key == "linetype") return s.linetype.has_value();
    if (key == "lineweight") return s.lineweight.has_value();
    if (key == "end") return s.end != EndStyle::Object;
    if (key == "join") return s.join != JoinStyle::Object;
    if (key == "fill") return s.fill != FillStyle::Object;
    return true;
}

// The colour field goes through rgb_hex; every other field through its type's codec.
template <class M>
void write_member(record::Writer& w, const M& m) {
    record::Codec<M>::write(w, m);
}
void write_member(record::Writer& w, const OptionalRgb& c) { rgb_hex::write(w, c); }

template <class M>
json member_value(const M& m) {
    return record::Codec<M>::to_value(m);
}
json member_value(const OptionalRgb& c) { return rgb_hex::to_value(c); }

template <class M>
record::Result<M> read_member(const json& v, std::type_identity<M>) {
    return record::Codec<M>::read(v);
}
record::Result<OptionalRgb> read_member(const json& v, std::type_identity<OptionalRgb>) { return rgb_hex::read(v); }

template <class F>
void for_each_field(F&& f) {
    std::apply([&](const auto&... fd) { (f(fd), ...); }, PlotStyle::fields());
}

// Reads one field from `v` into the style unless an earlier field failed.
template <class Fd>
void read_field(const json& v, const Fd& fd, PlotStyle& out, record::Result<void>& status) {
    if (!status) return;
    using M = typename Fd::Member;
    auto r = read_member(v, std::type_identity<M>{});
    if (!r) {
        status = std::unexpected(r.error());
        return;
    }
    out.*(fd.member) = std::move(*r);
}

}  // namespace

namespace rgb_hex {

void write(record::Writer& w, const OptionalRgb& c) {
    if (c) {
        w.string(fmt::format("#{:02x}{:02x}{:02x}", c->r, c->g, c->b));
    } else {
        w.null();
    }
}

json to_value(const OptionalRgb& c) {
    if (!c) return nullptr;
    return fmt::format("#{:02x}{:02x}{:02x}", c->r, c->g, c->b);
}

std::expected<OptionalRgb, record::Error> read(const json& v) {
    if (v.is_null()) return OptionalRgb{};
    if (v.is_string()) {
        std::string_view text = ostrel::base::trim_unicode(v.get_ref<const std::string&>());
        while (!text.empty() && text.front() == '#') text.remove_prefix(1);
        if (auto rgb = color::Rgb::parse_hex(text)) return OptionalRgb{*rgb};
        return std::unexpected(record::err::custom("colour must be \"#rrggbb\""));
    }
    if (v.is_array() && v.size() == 3) {
        auto component = [](const json& e) { return record::Codec<std::uint8_t>::read(e); };
        auto r = component(v[0]), g = component(v[1]), b = component(v[2]);
        if (r && g && b) return OptionalRgb{color::Rgb{*r, *g, *b}};
    }
    return std::unexpected(record::err::untagged_mismatch("Any"));
}

}  // namespace rgb_hex

std::string PlotStyleTable::to_file_text(const PlotStyleTable& table) {
    json v = record::to_value(table);
    v[std::string(FILE_KIND.marker)] = FILE_KIND.version;
    return ::quorvane::json::write_pretty(v);
}

std::expected<PlotStyleTable, DocError> PlotStyleTable::from_file_text(std::string_view text) {
    auto table = read_versioned_file<PlotStyleTable>(text, FILE_KIND);
    if (!table) return table;
    return sanitized(std::move(*table));
}

}  // namespace quorvane::doc::plotstyle

namespace quorvane::record {

using doc::plotstyle::PlotStyle;

void Codec<PlotStyle>::write(Writer& w, const PlotStyle& v) {
    using namespace doc::plotstyle;
    w.object_begin();
    for_each_field([&](const auto& fd) {
        if (!written(fd.name, v)) return;
        w.key(fd.name);
        write_member(w, v.*(fd.member));
    });
    w.object_end();
}

json Codec<PlotStyle>::to_value(const PlotStyle& v) {
    using namespace doc::plotstyle;
    json o = json::object();
    for_each_field([&](const auto& fd) {
        if (written(fd.name, v)) o[std::string(fd.name)] = member_value(v.*(fd.member));
    });
    return o;
}

// Missing keys, and values missing at the end of the array form, keep the object
// style's values.
std::expected<PlotStyle, Error> Codec<PlotStyle>::read(const json& v) {
    using namespace doc::plotstyle;
    PlotStyle out;
    Result<void> status;
    if (v.is_object()) {
        for_each_field([&](const auto& fd) {
            auto it = v.find(fd.name);
            if (it != v.end()) read_field(*it, fd, out, status);
        });
    } else if (v.is_array()) {
        constexpr std::size_t count = std::tuple_size_v<decltype(PlotStyle::fields())>;
        if (v.size() > count) return std::unexpected(err::invalid_length(v.size(), "fewer elements in array"));
        std::size_t index = 0;
        for_each_field([&](const auto& fd) {
            if (index < v.size()) read_field(v[index++], fd, out, status);
        });
    } else {
        return std::unexpected(err::invalid_type(v, "struct PlotStyle"));
    }
    if (!status) return std::unexpected(status.error());
    return out;
}

}  // namespace quorvane::record
