#include "dravix/io/loft_parameters/loft_parameters.hpp"

#include <cmath>

#include "dravix/io/embedded_entity/embedded_entity_codec.hpp"
#include "dravix/io/loft_parameters/record_values.hpp"
#include "dravix/io/loft_parameters/writable_dictionary.hpp"
#include "dravix/io/loft_surface_curves/loft_references.hpp"
#include "dravix/io/surface_history/surface_history.hpp"

namespace dravix::loft_parameters {
namespace {

constexpr std::size_t CHUNK = 127;
constexpr std::int64_t VALUE_LIMIT = 100000;
constexpr std::int64_t BIT_LIMIT = 67108864;

struct LoftNode {
    Handle handle;
    std::optional<SolidHistoryLoftParameters> parameters;
};

SolidHistoryOperation* loft_operation(ObjectType& o) {
    auto* d = o.get<DynamicBlockObject>();
    auto* op = d ? std::get_if<SolidHistoryOperation>(&d->data) : nullptr;
    return op && op->kind == SolidHistoryOperation::LOFT_KIND ? op : nullptr;
}

const SolidHistoryOperation* loft_operation(const ObjectType& o) { return loft_operation(const_cast<ObjectType&>(o)); }

std::vector<LoftNode> loft_nodes(const CadDocument& doc) {
    std::vector<LoftNode> out;
    for (const auto& [h, o] : doc.objects) {
        const auto* op = loft_operation(o);
        if (!op) continue;
        if (op->loft_parameters) out.push_back({h, op->loft_parameters});
        else if (has_record(doc, *o.extension_dictionary(), OPTIONS_RECORD)) out.push_back({h, std::nullopt});
    }
    return out;
}

bool needs_copy(const CadDocument& doc, const std::vector<LoftNode>& nodes, const std::vector<Handle>& legacy) {
    if (!nodes.empty() || !legacy.empty() || loft_surface_curves::has_inputs(doc)) return true;
    const auto& list = doc.entities();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Surface* s = list.at(i)->get<Surface>();
        if (!s) continue;
        const Handle h = list.at(i)->handle();
        if (surface_history::owned_history(doc, h, s->history)) return true;
        if (has_record(doc, doc.extension_dictionary_handle(h), surface_history::RECORD_NAME)) return true;
    }
    return false;
}

void store_options(CadDocument& doc, const LoftNode& node) {
    ObjectType* o = doc.object_mut(node.handle);
    auto* dyn = o ? o->get<DynamicBlockObject>() : nullptr;
    Dictionary w = writable_dictionary(doc, node.handle, dyn ? dyn->extension_dictionary : std::nullopt);
    if (dyn) dyn->extension_dictionary = w.handle;
    doc.extension_dictionaries[node.handle] = w.handle;
    if (node.parameters) replace_named_record(doc, w, OPTIONS_RECORD, encode(*node.parameters));
    else remove_record(doc, w, OPTIONS_RECORD);
    doc.objects[w.handle] = std::move(w);
}

void append_embedded(std::vector<XRecordEntry>& out, const EmbeddedEntity& e) {
    const auto encoded = encode_embedded_entity(e, EMBEDDED_CODEC_FORM, EMBEDDED_CODEC_RELEASE);
    // An empty encoding would be written with a size of 0, which reading refuses,
    // and the whole record would be lost: leave the entity out instead.
    if (!encoded || encoded->bytes.empty() || encoded->bit_size == 0) return;
    out.push_back({92, encoded->type_code});
    out.push_back({93, static_cast<std::int32_t>(encoded->bit_size)});
    for (std::size_t at = 0; at < encoded->bytes.size(); at += CHUNK) {
        const auto end = std::min(encoded->bytes.size(), at + CHUNK);
        out.push_back({310, std::vector<std::uint8_t>(encoded->bytes.begin() + at, encoded->bytes.begin() + end)});
    }
}

std::optional<double> real(const std::vector<XRecordEntry>& entries, std::int32_t code) {
    const XRecordEntry* e = first_with_code(entries, code);
    const double* d = e ? std::get_if<double>(&e->value) : nullptr;
    return d ? std::optional<double>(*d) : std::nullopt;
}

std::optional<bool> flag(const std::vector<XRecordEntry>& entries, std::int32_t code) {
    const XRecordEntry* e = first_with_code(entries, code);
    return e ? boolean(*e) : std::nullopt;
}

bool read_embedded(const std::vector<XRecordEntry>& entries, SolidHistoryLoftParameters& p) {
    const XRecordEntry* type = first_with_code(entries, 92);
    if (!type) return true;
    const auto code = small_integer(*type);
    const auto bits = first_integer(entries, 93);
    if (!code || !bits || *bits < 1 || *bits > BIT_LIMIT) return false;
    const auto expected = static_cast<std::size_t>((*bits + 7) / 8);
    std::vector<std::uint8_t> bytes;
    for (const auto& e : entries) {
        if (e.code != 310) continue;
        const auto* chunk = std::get_if<std::vector<std::uint8_t>>(&e.value);
        if (!chunk || bytes.size() + chunk->size() > expected) return false;
        bytes.insert(bytes.end(), chunk->begin(), chunk->end());
    }
    if (bytes.size() != expected) return false;
    p.embedded_entity = decode_embedded_entity(static_cast<std::int32_t>(*code), static_cast<std::uint64_t>(*bits),
                                               bytes, EMBEDDED_CODEC_FORM, EMBEDDED_CODEC_RELEASE);
    return p.embedded_entity.has_value();
}

bool read_values(const std::vector<XRecordEntry>& entries, SolidHistoryLoftParameters& p) {
    for (const auto& e : entries) {
        if (e.code != 91) continue;
        const auto v = small_integer(e);
        if (!v || *v < 1 || *v > VALUE_LIMIT || p.values.size() == static_cast<std::size_t>(VALUE_LIMIT)) return false;
        p.values.push_back(static_cast<std::uint64_t>(*v));
    }
    return true;
}

}  // namespace

std::optional<bool> boolean(const XRecordEntry& e) {
    if (const auto* b = std::get_if<bool>(&e.value)) return *b;
    const auto v = small_integer(e);
    if (v == 0 || v == 1) return *v == 1;
    return std::nullopt;
}

std::vector<XRecordEntry> encode(const SolidHistoryLoftParameters& p) {
    auto low16 = [](std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); };
    std::vector<XRecordEntry> out = {
        {90, RECORD_FORMAT_VERSION}, {70, low16(p.integer1)},
        {40, p.reals1to4[0]},        {41, p.reals1to4[1]},
        {42, p.reals1to4[2]},        {43, p.reals1to4[3]},
        {71, low16(p.integer2)},     {72, low16(p.integer3)},
        {44, p.real5},               {45, p.real6},
        {290, p.flags[0]},           {291, p.flags[2]},
        {292, p.flags[3]},           {293, p.flags[1]},
    };
    for (std::uint64_t v : p.values) out.push_back({91, static_cast<std::int32_t>(static_cast<std::uint32_t>(v))});
    if (p.embedded_entity) append_embedded(out, *p.embedded_entity);
    return out;
}

std::optional<SolidHistoryLoftParameters> decode(const std::vector<XRecordEntry>& entries) {
    SolidHistoryLoftParameters p;
    const auto integer1 = first_integer(entries, 70);
    if (!has_format_version(entries) || !integer1 || *integer1 < 0 || *integer1 > 6) return std::nullopt;
    p.integer1 = static_cast<std::int32_t>(*integer1);
    for (int i = 0; i < 4; ++i) {
        const auto r = real(entries, 40 + i);
        if (!r) return std::nullopt;
        p.reals1to4[i] = *r;
    }
    const std::int64_t integers[2] = {first_with_code(entries, 71) ? first_integer(entries, 71).value_or(-1) : 1,
                                      first_with_code(entries, 72) ? first_integer(entries, 72).value_or(-1) : 1};
    for (std::int64_t v : integers)
        if (v != 0 && v != 1) return std::nullopt;
    p.integer2 = static_cast<std::int32_t>(integers[0]);
    p.integer3 = static_cast<std::int32_t>(integers[1]);
    const bool has44 = first_with_code(entries, 44), has45 = first_with_code(entries, 45);
    const auto r5 = has44 ? real(entries, 44) : std::optional<double>(0.5);
    const auto r6 = has45 ? real(entries, 45) : std::optional<double>(0.5);
    if (!r5 || !r6) return std::nullopt;
    p.real5 = *r5;
    p.real6 = *r6;
    const auto f1 = flag(entries, 290), f3 = flag(entries, 291), f4 = flag(entries, 292);
    const auto f2 = first_with_code(entries, 293) ? flag(entries, 293) : std::optional<bool>(true);
    if (!f1 || !f2 || !f3 || !f4) return std::nullopt;
    p.flags = {*f1, *f2, *f3, *f4};
    const double all[6] = {p.reals1to4[0], p.reals1to4[1], p.reals1to4[2], p.reals1to4[3], p.real5, p.real6};
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(all[i]) || (i >= 2 && all[i] < 0)) return std::nullopt;
    if (!read_values(entries, p) || !read_embedded(entries, p)) return std::nullopt;
    return p;
}

void restore(CadDocument& doc) {
    std::vector<std::pair<Handle, SolidHistoryLoftParameters>> found;
    for (const auto& [h, o] : doc.objects) {
        const auto* op = loft_operation(o);
        const auto x = op ? *o.extension_dictionary() : std::nullopt;
        const ObjectType* d = x ? doc.object(*x) : nullptr;
        const Dictionary* dict = d ? d->get<Dictionary>() : nullptr;
        const auto entry = dict ? dict->get(OPTIONS_RECORD) : std::nullopt;
        const ObjectType* r = entry ? doc.object(*entry) : nullptr;
        const XRecord* record = r ? r->get<XRecord>() : nullptr;
        if (auto p = record ? decode(record->entries) : std::nullopt) found.emplace_back(h, std::move(*p));
    }
    for (auto& [h, p] : found)
        if (ObjectType* o = doc.object_mut(h); o && loft_operation(*o)) loft_operation(*o)->loft_parameters = std::move(p);
}

PreparedDocument prepared(const CadDocument& doc) {
    const auto nodes = loft_nodes(doc);
    const auto legacy = doc.legacy_solid_history_entities();
    if (!needs_copy(doc, nodes, legacy)) return PreparedDocument::borrowed(doc);
    CadDocument copy = doc;
    for (Handle e : legacy) copy.ensure_solid_history_evaluation_graph(e);
    for (const auto& node : nodes) store_options(copy, node);
    loft_surface_curves::store_references(copy);
    surface_history::store(copy);
    return PreparedDocument::owned(std::move(copy));
}

}  // namespace dravix::loft_parameters
