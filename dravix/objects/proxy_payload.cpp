#include "dravix/objects/proxy_payload.hpp"

#include "dravix/types/text.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace dravix {
namespace {

constexpr std::size_t CHUNK = 127;
constexpr std::string_view MAGIC{"DRAVIX-REGISTERED-CLASS\0", 24};
constexpr std::uint32_t U32_MAX = std::numeric_limits<std::uint32_t>::max();

class EnvelopeWriter {
public:
    void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void u8(std::uint8_t v) { out_.push_back(v); }
    template <class T>
    void little(T v) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));  // the build targets little-endian hosts only
        bytes(b);
    }
    // A u32 length (0xFFFFFFFF for anything longer) and that many bytes.
    void counted(std::span<const std::uint8_t> b) {
        std::size_t n = std::min<std::size_t>(b.size(), U32_MAX);
        little(static_cast<std::uint32_t>(n));
        bytes(b.first(n));
    }
    void string(const std::string& s) {
        counted({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
    }
    std::vector<std::uint8_t>& out() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

}  // namespace

// Reads the envelope's little-endian items; every read checks the bounds and
// fails instead of reading past the data.
class EnvelopeReader {
public:
    explicit EnvelopeReader(std::span<const std::uint8_t> d) : d_(d) {}

    std::optional<std::span<const std::uint8_t>> take(std::size_t n) {
        if (d_.size() - pos_ < n) return std::nullopt;
        auto s = d_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    template <class T>
    std::optional<T> little() {
        auto s = take(sizeof(T));
        if (!s) return std::nullopt;
        T v;
        std::memcpy(&v, s->data(), sizeof(T));
        return v;
    }
    std::optional<std::span<const std::uint8_t>> counted() {
        auto n = little<std::uint32_t>();
        return n ? take(*n) : std::nullopt;
    }
    // A u32 length and that many bytes of valid UTF-8.
    std::optional<std::string> string() {
        auto s = counted();
        if (!s || !is_valid_utf8({reinterpret_cast<const char*>(s->data()), s->size()})) return std::nullopt;
        return std::string(s->begin(), s->end());
    }
    std::size_t remaining() const { return d_.size() - pos_; }

private:
    std::span<const std::uint8_t> d_;
    std::size_t pos_ = 0;
};

namespace {

void write_value(EnvelopeWriter& w, const SemanticPropertyValue& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) w.string(x);
            else if constexpr (std::is_same_v<T, bool>) w.u8(x ? 1 : 0);
            else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) w.counted(x);
            else w.little(x);
        },
        v.value);
}

std::optional<SemanticPropertyValue> read_value(EnvelopeReader& r, std::uint8_t type) {
    using T = SemanticPropertyValue::Tag;
    auto wrap = [](auto v) -> std::optional<SemanticPropertyValue> {
        if (!v) return std::nullopt;
        return SemanticPropertyValue{*v};
    };
    switch (static_cast<T>(type)) {
        case T::Text: return wrap(r.string());
        case T::Bool: {
            auto b = r.little<std::uint8_t>();
            if (!b) return std::nullopt;
            return SemanticPropertyValue{*b != 0};
        }
        case T::Byte: return wrap(r.little<std::uint8_t>());
        case T::Int16: return wrap(r.little<std::int16_t>());
        case T::Int32: return wrap(r.little<std::int32_t>());
        case T::Int64: return wrap(r.little<std::int64_t>());
        case T::Double: return wrap(r.little<double>());
        case T::Handle: return wrap(r.little<std::uint64_t>());
        case T::Binary: {
            auto s = r.counted();
            if (!s) return std::nullopt;
            return SemanticPropertyValue{std::vector<std::uint8_t>(s->begin(), s->end())};
        }
    }
    return std::nullopt;
}

}  // namespace

ProxyPayload ProxyPayload::from_data(std::span<const std::uint8_t> bytes, std::uint32_t bit_count, bool from_bit_stream) {
    ProxyPayload p;
    p.bit_count = bit_count;
    p.from_bit_stream = from_bit_stream;
    std::uint32_t offset = 0;
    for (std::size_t start = 0, i = 0; start < bytes.size(); start += CHUNK, ++i) {
        auto chunk = bytes.subspan(start, std::min(CHUNK, bytes.size() - start));
        std::uint32_t bits = bit_count < offset ? 0 : std::min<std::uint32_t>(static_cast<std::uint32_t>(8 * chunk.size()), bit_count - offset);
        p.records.push_back({{chunk.begin(), chunk.end()}, static_cast<std::uint32_t>(i), offset, bits});
        offset = offset > U32_MAX - bits ? U32_MAX : offset + bits;
    }
    return p;
}

std::vector<std::uint8_t> ProxyPayload::data() const {
    std::vector<const ProxyPayloadRecord*> ordered;
    for (const auto& r : records) ordered.push_back(&r);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto* a, const auto* b) { return a->record_index < b->record_index; });
    std::vector<std::uint8_t> out((static_cast<std::size_t>(bit_count) + 7) / 8, 0);
    for (const auto* r : ordered) {
        std::size_t at = r->bit_offset / 8;
        if (at >= out.size()) continue;
        std::size_t n = std::min({(static_cast<std::size_t>(r->bit_count) + 7) / 8, r->data.size(), out.size() - at});
        std::copy_n(r->data.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (bit_count % 8 != 0) out.back() &= static_cast<std::uint8_t>(0xFF << (8 - bit_count % 8));
    return out;
}

ProxyPayload encode_registered_class_envelope(const std::string& dxf_name, const std::string& class_name,
                                              const std::vector<SemanticProperty>& properties,
                                              const ProxyPayload& inner) {
    EnvelopeWriter w;
    w.bytes({reinterpret_cast<const std::uint8_t*>(MAGIC.data()), MAGIC.size()});
    w.u8(1);
    w.string(dxf_name);
    w.string(class_name);
    w.u8(inner.from_bit_stream ? 1 : 0);
    w.little(inner.bit_count);
    w.counted(inner.data());
    w.little(static_cast<std::uint32_t>(std::min<std::size_t>(properties.size(), U32_MAX)));
    for (const auto& p : properties) {
        w.string(p.subclass);
        w.little(p.code);
        w.u8(static_cast<std::uint8_t>(p.value.tag()));
        write_value(w, p.value);
    }
    auto& bytes = w.out();
    std::size_t bits = std::min<std::size_t>(bytes.size() * 8, U32_MAX);
    return ProxyPayload::from_data(bytes, static_cast<std::uint32_t>(bits), false);
}

std::optional<RegisteredClassEnvelope> decode_registered_class_envelope(const ProxyPayload& payload) {
    auto data = payload.data();
    EnvelopeReader r(data);
    auto magic = r.take(MAGIC.size());
    if (!magic || !std::equal(magic->begin(), magic->end(), MAGIC.begin(), MAGIC.end(),
                              [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
        return std::nullopt;
    if (r.little<std::uint8_t>() != std::optional<std::uint8_t>(1)) return std::nullopt;
    RegisteredClassEnvelope env;
    auto dxf_name = r.string();
    auto class_name = r.string();
    auto flag = r.little<std::uint8_t>();
    auto bits = r.little<std::uint32_t>();
    auto inner = r.counted();
    if (!dxf_name || !class_name || !flag || !bits || !inner) return std::nullopt;
    std::uint64_t whole = 8ull * inner->size();
    if (*bits > whole || *flag > 1 || (*flag == 0 && *bits != whole)) return std::nullopt;
    env.dxf_name = std::move(*dxf_name);
    env.class_name = std::move(*class_name);
    env.payload = ProxyPayload::from_data(*inner, *bits, *flag == 1);
    auto count = r.little<std::uint32_t>();
    if (!count || *count > MAX_ENVELOPE_PROPERTIES) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto subclass = r.string();
        if (!subclass || r.remaining() < 5) return std::nullopt;
        auto code = r.little<std::uint32_t>();
        auto type = r.little<std::uint8_t>();
        if (*type > 8) return std::nullopt;
        auto value = read_value(r, *type);
        if (!value) return std::nullopt;
        env.properties.push_back({std::move(*subclass), *code, std::move(*value)});
    }
    if (r.remaining() != 0) return std::nullopt;
    return env;
}

std::uint8_t reference_kind_of_code(std::int32_t code) {
    if (code >= 330 && code <= 339) return ProxyObjectReference::SoftPointer;
    if (code >= 340 && code <= 349) return ProxyObjectReference::HardPointer;
    if (code >= 350 && code <= 359) return ProxyObjectReference::SoftOwner;
    return ProxyObjectReference::HardOwner;
}

std::vector<ProxyObjectReference> references_from_properties(const std::vector<SemanticProperty>& properties,
                                                             const std::vector<ProxyObjectReference>& current) {
    return collect_references(
        properties, current, [](const SemanticProperty& p) { return static_cast<std::int32_t>(p.code); },
        [](const SemanticProperty& p) -> std::optional<std::uint64_t> {
            if (p.value.tag() != SemanticPropertyValue::Tag::Handle) return std::nullopt;
            return std::get<std::uint64_t>(p.value.value);
        });
}

}  // namespace dravix
