#include "ostrel/varnic/icc.hpp"

#include <cmath>
#include <vector>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {
namespace {

class Bytes {
public:
    void u8(std::uint8_t v) { b_ += static_cast<char>(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v >> 16));
        u16(static_cast<std::uint16_t>(v));
    }
    void sig(const char* s) { b_.append(s, 4); }
    void s15(double v) { u32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536.0)))); }
    void pad4() {
        while (b_.size() % 4) u8(0);
    }
    std::string& str() { return b_; }

private:
    std::string b_;
};

std::string xyz(double x, double y, double z) {
    Bytes b;
    b.sig("XYZ ");
    b.u32(0);
    b.s15(x);
    b.s15(y);
    b.s15(z);
    return b.str();
}

std::string text_tag(const std::string& s, bool v4, bool desc) {
    Bytes b;
    if (v4) {
        b.sig("mluc");
        b.u32(0);
        b.u32(1);
        b.u32(12);
        b.sig("enUS");
        b.u32(static_cast<std::uint32_t>(s.size() * 2));
        b.u32(28);
        for (char c : s) b.u16(static_cast<std::uint8_t>(c));
        return b.str();
    }
    if (!desc) {
        b.sig("text");
        b.u32(0);
        b.str() += s;
        b.u8(0);
        return b.str();
    }
    b.sig("desc");
    b.u32(0);
    b.u32(static_cast<std::uint32_t>(s.size() + 1));
    b.str() += s;
    b.u8(0);
    b.u32(0);  // Unicode language
    b.u32(0);  // Unicode count
    b.u16(0);  // ScriptCode code
    b.u8(0);   // ScriptCode count
    b.str().append(67, '\0');
    return b.str();
}

double srgb_to_linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

std::string trc(bool v4) {
    Bytes b;
    if (v4) {
        b.sig("para");
        b.u32(0);
        b.u16(3);
        b.u16(0);
        for (double p : {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}) b.s15(p);
        return b.str();
    }
    b.sig("curv");
    b.u32(0);
    const int n = 1024;
    b.u32(n);
    for (int i = 0; i < n; ++i)
        b.u16(static_cast<std::uint16_t>(std::lround(srgb_to_linear(i / double(n - 1)) * 65535.0)));
    return b.str();
}

}  // namespace

std::string builtin_profile_bytes(bool rgb, bool v4) {
    struct Tag {
        const char* sig;
        std::string data;
    };
    std::vector<Tag> tags;
    std::string name = std::string(rgb ? "sRGB" : "Grey") + (v4 ? " v4" : " v2");
    tags.push_back({"desc", text_tag(name, v4, true)});
    tags.push_back({"cprt", text_tag("No copyright, use freely", v4, false)});
    if (v4) {
        tags.push_back({"wtpt", xyz(0.9642, 1.0, 0.8249)});
        Bytes chad;
        chad.sig("sf32");
        chad.u32(0);
        for (double v : {1.0478, 0.0229, -0.0502, 0.0295, 0.9905, -0.0171, -0.0092, 0.0151, 0.7517}) chad.s15(v);
        tags.push_back({"chad", chad.str()});
    } else {
        tags.push_back({"wtpt", xyz(0.9505, 1.0, 1.0891)});
    }
    std::string curve = trc(v4);
    if (rgb) {
        tags.push_back({"rXYZ", xyz(0.4361, 0.2225, 0.0139)});
        tags.push_back({"gXYZ", xyz(0.3851, 0.7169, 0.0971)});
        tags.push_back({"bXYZ", xyz(0.1431, 0.0606, 0.7141)});
        tags.push_back({"rTRC", curve});
        tags.push_back({"gTRC", curve});
        tags.push_back({"bTRC", curve});
    } else {
        tags.push_back({"kTRC", curve});
    }
    // Layout: header, tag table, tag data each on a 4-byte boundary.
    Bytes data;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
    std::uint32_t base = 128 + 4 + 12 * static_cast<std::uint32_t>(tags.size());
    for (const auto& t : tags) {
        places.emplace_back(base + static_cast<std::uint32_t>(data.str().size()), static_cast<std::uint32_t>(t.data.size()));
        data.str() += t.data;
        data.pad4();
    }
    std::uint32_t size = base + static_cast<std::uint32_t>(data.str().size());
    Bytes h;
    h.u32(size);
    h.u32(0);
    h.u32(v4 ? 0x04200000u : 0x02100000u);
    h.sig("mntr");
    h.sig(rgb ? "RGB " : "GRAY");
    h.sig("XYZ ");
    for (std::uint16_t v : {2024, 1, 1, 0, 0, 0}) h.u16(v);
    h.sig("acsp");
    for (int i = 0; i < 6; ++i) h.u32(0);  // platform, flags, manufacturer, model, attributes
    h.u32(0);                              // rendering intent
    h.s15(0.9642);
    h.s15(1.0);
    h.s15(0.8249);
    h.u32(0);                      // creator
    h.str().append(16 + 28, '\0');  // profile ID and reserved
    h.u32(static_cast<std::uint32_t>(tags.size()));
    for (std::size_t i = 0; i < tags.size(); ++i) {
        h.sig(tags[i].sig);
        h.u32(places[i].first);
        h.u32(places[i].second);
    }
    return h.str() + data.str();
}

namespace {

// The header's data colour space as a small code; 255 for a short header or an unknown one.
std::uint8_t color_space_code(std::string_view bytes) {
    static constexpr std::string_view kSignatures[] = {"XYZ ", "Lab ", "Luv ", "YCbr", "Yxy ", "LMS ", "RGB ", "GRAY",
                                                       "HSV ", "HLS ", "CMYK", "CMY ", "1CLR", "3CLR", "4CLR"};
    if (bytes.size() < 20) return 255;
    for (std::size_t i = 0; i < std::size(kSignatures); ++i)
        if (bytes.substr(16, 4) == kSignatures[i]) return static_cast<std::uint8_t>(i);
    return 255;
}

bool fits(std::uint8_t code, int channels) {
    switch (channels) {
        case 1: return code == 7 || code == 12;
        case 3: return code <= 6 || code == 8 || code == 9 || code == 11 || code == 13;
        case 4: return code == 10;
    }
    return false;
}

}  // namespace

std::shared_ptr<const IccProfile> make_icc_profile(std::string_view bytes, int channels) {
    const std::uint8_t code = color_space_code(bytes);
    if (!fits(code, channels)) return nullptr;
    auto p = std::make_shared<IccProfile>();
    p->channels = channels;
    p->major = static_cast<std::uint8_t>(bytes[8]);
    p->minor = static_cast<std::uint8_t>(static_cast<unsigned char>(bytes[9]) >> 4);
    p->deflated = deflate_encode(bytes);
    StableHasher h = cache_hasher(CacheKind::IccProfile);
    h.count(p->deflated.size());
    h.bytes(p->deflated);
    h.u8(code);
    h.u8(p->major);
    h.u8(p->minor);
    p->digest = h.finish();
    return p;
}

std::shared_ptr<const IccProfile> builtin_profile(bool rgb, PdfVersion v) {
    bool v4 = v >= PdfVersion::Pdf17;
    auto make = [](bool rgb_, bool v4_) { return make_icc_profile(builtin_profile_bytes(rgb_, v4_), rgb_ ? 3 : 1); };
    static const std::shared_ptr<const IccProfile> kProfiles[4] = {make(false, false), make(false, true),
                                                                    make(true, false), make(true, true)};
    return kProfiles[(rgb ? 2 : 0) + (v4 ? 1 : 0)];
}

Ref register_icc_profile(const IccProfile& p, SerializeContext& ctx, ChunkContainer& cc) {
    return ctx.register_cached(p.digest, [&](Ref r) {
        Chunk c = cc.new_chunk();
        FilterStream(p.deflated, FilterStream::Kind::AlreadyFlate, ctx.settings()).write_object(c, r, [&](Chunk& d) {
            d.key("N");
            d.integer(p.channels);
            d.key("Range");
            d.unit_ranges(static_cast<std::size_t>(p.channels));
        });
        cc.icc_profiles.push_back(std::move(c));
    });
}

Ref register_icc_space(bool rgb, SerializeContext& ctx, ChunkContainer& cc) {
    return register_icc_space(*builtin_profile(rgb, ctx.settings().pdf_version), ctx, cc);
}

Ref register_icc_space(const IccProfile& profile, SerializeContext& ctx, ChunkContainer& cc) {
    StableHasher h = cache_hasher(CacheKind::IccColorSpace);
    h.hash(profile.digest);
    return ctx.register_cached(h.finish(), [&](Ref r) {
        Ref p = register_icc_profile(profile, ctx, cc);
        Chunk& c = cc.color_spaces;
        c.begin_obj(r);
        c.begin_array();
        c.name("ICCBased");
        c.ref(p);
        c.end_array();
        c.end_obj();
    });
}

}  // namespace ostrel::varnic
