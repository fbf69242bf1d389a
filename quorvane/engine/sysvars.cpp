#include "quorvane/engine/sysvars.hpp"

#include <fmt/format.h>

#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine::sysvars {
namespace {

std::string key(std::string_view name) {
    name = ostrel::base::trim_unicode(name);
    while (name.starts_with('$')) name.remove_prefix(1);
    return ostrel::base::to_ascii_upper(name);
}

nlohmann::json header_json(const doc::HVal& v) {
    if (const auto* i = v.get_int()) return *i;
    if (const auto* r = v.get_real()) return std::isfinite(*r) ? nlohmann::json(*r) : nlohmann::json(nullptr);
    if (const auto* s = v.get_str()) return *s;
    const geom::Vec3& p = *v.get_point();
    return nlohmann::json::array({p.x, p.y, p.z});
}

EngineError bad_value(std::string_view name, std::string_view expected) {
    return EngineError::invalid_params("setvar", fmt::format("invalid value for {} ({})", name, expected));
}

}  // namespace

bool read_only(std::string_view name) { return key(name) == "UNDOCTL"; }

std::optional<nlohmann::json> get(const Session& s, std::string_view name) {
    const std::string k = key(name);
    if (k == "OSMODE") return s.settings.osmode;
    if (k == "PICKBOX") return s.settings.pickbox;
    const DocState* d = s.active();
    if (d == nullptr) return std::nullopt;
    if (k == "UNDOCTL") return d->undo_ctl.bits();
    if (const doc::HVal* v = d->drawing->header.get(k)) return header_json(*v);
    return std::nullopt;
}

std::expected<void, EngineError> set_text(Session& s, std::string_view name, std::string_view text) {
    const std::string k = key(name);
    if (read_only(k)) return std::unexpected(EngineError::invalid_params("setvar", fmt::format("{} is read-only", k)));
    text = ostrel::base::trim_unicode(text);
    if (k == "OSMODE") {
        const auto v = ostrel::base::parse_i64(text);
        if (!v || *v < 0 || *v > 32767) return std::unexpected(bad_value(k, "0 to 32767"));
        s.settings.osmode = static_cast<std::uint32_t>(*v);
        return {};
    }
    if (k == "PICKBOX") {
        const auto v = ostrel::base::parse_i64(text);
        if (!v || *v < 0) return std::unexpected(bad_value(k, "0 to 50"));
        s.settings.pickbox = static_cast<double>(std::min<std::int64_t>(*v, 50));
        return {};
    }
    const DocState* d = s.active();
    const doc::HVal* old = d != nullptr ? d->drawing->header.get(k) : nullptr;
    if (old == nullptr) return std::unexpected(EngineError::invalid_params("setvar", fmt::format("unknown variable {}", k)));
    doc::HVal value;
    if (old->is_int()) {
        const auto v = ostrel::base::parse_i64(text);
        if (!v) return std::unexpected(bad_value(k, "an integer"));
        value = doc::HVal::integer(*v);
    } else if (old->is_real()) {
        const auto v = ostrel::base::parse_real(text);
        if (!v || !std::isfinite(*v)) return std::unexpected(bad_value(k, "a number"));
        value = doc::HVal::real(*v);
    } else if (old->is_str()) {
        value = doc::HVal::str(std::string(text));
    } else {
        return std::unexpected(bad_value(k, "a point"));
    }
    auto drawing = s.doc_mut();
    if (!drawing) return std::unexpected(drawing.error());
    (*drawing)->header.set(k, std::move(value));
    return {};
}

}  // namespace quorvane::engine::sysvars
