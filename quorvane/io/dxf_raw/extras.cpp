#include "quorvane/io/dxf_raw/extras.hpp"

#include <algorithm>

#include "ostrel/base/white_space.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;

constexpr std::int32_t kAppName = 1001;
constexpr std::int32_t kBrace = 1002;

bool dropped_app(std::string_view dxf_type, std::string_view app) {
    const std::string n = upper_name(app);
    if (n == "ACAD") return dxf_type == "DIMSTYLE" || dxf_type == "DIMENSION";
    return n.empty() || n == "QUORVANE" || n == "ACADANNOTATIVE" || n == "ACCMTRANSPARENCY" ||
           n == "ACAECLAYERSTANDARD";
}

// Only extended data after the name, with balanced braces, is written back safely.
bool well_formed(std::span<const Tag> group) {
    int depth = 0;
    for (const Tag& t : group.subspan(1)) {
        if (t.code < 1000) return false;
        if (t.code != kBrace) continue;
        const std::string text = t.str();
        const std::string_view brace = ostrel::base::trim_unicode(text);
        if (brace == "{") ++depth;
        if (brace == "}" && --depth < 0) return false;
    }
    return depth == 0;
}

std::vector<doc::RawTag> kept_xdata(std::string_view dxf_type, std::span<const Tag> body) {
    std::vector<doc::RawTag> out;
    const auto first = std::ranges::find_if(body, [](const Tag& t) { return t.code == kAppName; });
    std::size_t start = static_cast<std::size_t>(first - body.begin());
    while (start < body.size()) {
        std::size_t end = start + 1;
        while (end < body.size() && body[end].code != kAppName) ++end;
        const auto group = body.subspan(start, end - start);
        if (!dropped_app(dxf_type, group.front().str()) && out.size() + group.size() <= MAX_XDATA_TAGS &&
            well_formed(group)) {
            for (const Tag& t : group) out.push_back(raw(t));
        }
        start = end;
    }
    return out;
}

// The tags of the AcDbEntity subclass, or of a whole LAYER record before its extended data.
std::span<const Tag> common_slice(std::string_view dxf_type, std::span<const Tag> body, ExtraMode mode) {
    if (mode == ExtraMode::Table) {
        if (dxf_type != "LAYER") return {};
        const auto end = std::ranges::find_if(body, [](const Tag& t) { return t.code >= 1000; });
        return body.first(static_cast<std::size_t>(end - body.begin()));
    }
    const auto marker = std::ranges::find_if(body, [](const Tag& t) {
        if (t.code != 100) return false;
        const std::string text = t.str();
        return ostrel::base::trim_unicode(text) == "AcDbEntity";
    });
    if (marker == body.end()) return {};
    const auto rest = body.subspan(static_cast<std::size_t>(marker - body.begin()) + 1);
    const auto end = std::ranges::find_if(rest, [](const Tag& t) { return t.code == 100 || t.code >= 1000; });
    return rest.first(static_cast<std::size_t>(end - rest.begin()));
}

std::optional<doc::Handle> kept_handle(const std::string& text, const std::unordered_set<std::string>& kept) {
    return kept.contains(text) ? live_handle(text) : std::nullopt;
}

}  // namespace

doc::ForeignExtra extra(std::string_view dxf_type, std::span<const Tag> body, ExtraMode mode, bool unknown,
                        const std::unordered_set<std::string>& kept) {
    doc::ForeignExtra out;
    const Head h = head(body);
    if (h.xdict) out.xdict = kept_handle(*h.xdict, kept);
    for (const std::string& r : h.reactors)
        if (const auto handle = kept_handle(r, kept)) out.reactors.push_back(*handle);
    out.xdata = kept_xdata(dxf_type, body);
    if (unknown) return out;

    const auto slice = common_slice(dxf_type, body, mode);
    const Tag* color = nullptr;
    const Tag* book = nullptr;
    for (const Tag& t : slice) {
        if (t.code == 284 || t.code == 347) out.common.push_back(raw(t));
        if (t.code == 420 && color == nullptr) color = &t;
        if (t.code == 430 && book == nullptr) book = &t;
    }
    if (color != nullptr && book != nullptr) {
        std::string name = book->str();
        if (!ostrel::base::trim_unicode(name).empty()) out.color_book.emplace(color->str(), std::move(name));
    }
    return out;
}

bool is_empty(const doc::ForeignExtra& e) {
    return !e.xdict && e.reactors.empty() && e.xdata.empty() && e.common.empty() && !e.color_book;
}

bool holds_extras_group(std::int32_t code) {
    return code == 102 || code >= 1000 || code == 284 || code == 347 || code == 430;
}

WaitingXdata entity_extras(const Source& src, const std::unordered_set<std::string>& kept, doc::Foreign& store) {
    WaitingXdata waiting;
    const auto visit = [&](const Split& r) {
        if (std::ranges::none_of(r.body, [](const Tag& t) { return holds_extras_group(t.code); })) return;
        const auto text = head(r.body).handle;
        if (!text) return;
        const auto unknown = src.entity_unknown(*text);
        if (!unknown) return;
        doc::ForeignExtra e = extra(r.kind, r.body, ExtraMode::Entity, *unknown, kept);
        const auto handle = live_handle(*text);
        if (!handle) return;
        std::vector<doc::RawTag> xdata = std::move(e.xdata);
        e.xdata.clear();
        if (!xdata.empty()) waiting.try_emplace(*handle, std::move(xdata));
        if (!is_empty(e)) store.extras.try_emplace(*handle, std::move(e));
    };
    for (const Split& r : src.blocks)
        if (r.kind != "BLOCK" && r.kind != "ENDBLK") visit(r);
    for (const Split& r : src.entities) visit(r);
    return waiting;
}

namespace {

void put_into(WaitingXdata& waiting, doc::EntityStore& store) {
    std::vector<doc::Handle> found;
    for (const doc::Entity& e : store)
        if (waiting.contains(e.handle)) found.push_back(e.handle);
    for (doc::Handle h : found) {
        const auto it = waiting.find(h);
        if (it == waiting.end()) continue;  // an entity held twice in one store takes it once
        std::vector<doc::RawTag> xdata = std::move(it->second);
        waiting.erase(it);
        store.modify(h, [&](doc::Entity& e) { e.common.xdata = std::move(xdata); });
    }
}

bool holds_waiting(const WaitingXdata& waiting, const doc::EntityStore& store) {
    return std::ranges::any_of(store, [&](const doc::Entity& e) { return waiting.contains(e.handle); });
}

}  // namespace

void put_xdata(WaitingXdata waiting, doc::Drawing& drawing) {
    put_into(waiting, drawing.model);
    for (doc::Layout& l : drawing.layouts) put_into(waiting, l.paper);
    for (auto& [name, block] : drawing.blocks) {
        if (waiting.empty()) return;
        if (!block || !holds_waiting(waiting, block->entities)) continue;
        put_into(waiting, make_mut(block).entities);
    }
}

void record_extras(const Source& src, const std::unordered_set<std::string>& kept, doc::Foreign& store) {
    const auto visit = [&](const Split& r, ExtraMode mode) {
        const auto text = head(r.body).handle;
        if (!text) return;
        const Identity* id = identity_of(src.ids, *text);
        if (id == nullptr) return;
        doc::ForeignExtra e = extra(r.kind, r.body, mode, false, kept);
        if (!is_empty(e)) store.record_extras.try_emplace(*id, std::move(e));
    };
    for (const Split& r : src.tables) visit(r, ExtraMode::Table);
    for (const Split& r : src.blocks)
        if (r.kind == "BLOCK") visit(r, ExtraMode::Entity);
}

}  // namespace quorvane::io::dxf_raw
