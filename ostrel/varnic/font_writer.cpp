#include "ostrel/varnic/font_writer.hpp"

#include <hb-subset.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ostrel/base/utf8.hpp"
#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/color_glyph.hpp"
#include "ostrel/varnic/surface.hpp"
#include "ostrel/varnic/xobject.hpp"

namespace ostrel::varnic {
namespace {

VarnicError font_error(std::string text) {
    VarnicError e = VarnicError::of(VarnicError::Kind::Font);
    e.text = std::move(text);
    return e;
}

std::string utf16_hex(std::string_view text) {
    std::string out;
    for (char32_t c : ostrel::base::code_points(text)) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += fmt::format("{:04X}{:04X}", 0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF));
        } else {
            out += fmt::format("{:04X}", static_cast<unsigned>(c));
        }
    }
    return out;
}

bool is_private(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD);
}

ValidationError font_finding(ValidationKind k, const Font& font, std::uint32_t code, std::uint64_t location) {
    ValidationError e = ValidationError::of(k, location);
    e.font = font.info().postscript_name.value_or("unknown");
    e.font_id = font.identity();
    e.glyph = code;
    return e;
}

// One ToUnicode map: checks each code's text and collects the mappings.
class CMapBuilder {
public:
    CMapBuilder(const Font& font, int code_bytes) : font_(font), code_bytes_(code_bytes) {}

    void entry(std::uint16_t code, const CodeText* t, SerializeContext& ctx) {
        if (!t || t->text.empty()) {
            ctx.register_validation_error(font_finding(ValidationKind::NoCodepointMapping, font_, code, t ? t->location : 0));
            return;
        }
        std::optional<char32_t> invalid, priv;
        for (char32_t c : ostrel::base::code_points(t->text)) {
            if (c == 0 || c == 0xFEFF || c == 0xFFFE) invalid = c;
            if (is_private(c)) priv = c;
        }
        if (invalid) {
            ValidationError e = font_finding(ValidationKind::InvalidCodepointMapping, font_, code, t->location);
            e.character = *invalid;
            ctx.register_validation_error(e);
        }
        if (priv) {
            ValidationError e = font_finding(ValidationKind::UnicodePrivateArea, font_, code, t->location);
            e.character = *priv;
            ctx.register_validation_error(e);
        }
        entries_.emplace_back(code, utf16_hex(t->text));
    }

    std::string program() const {
        std::string range = code_bytes_ == 1 ? "<00> <FF>" : "<0000> <FFFF>";
        std::string out =
            "%!PS-Adobe-3.0 Resource-CMap\n%%DocumentNeededResources: ProcSet (CIDInit)\n"
            "%%IncludeResource: ProcSet (CIDInit)\n%%BeginResource: CMap (Custom)\n"
            "%%Title: (Custom Adobe Identity 0)\n%%Version: 1\n%%EndComments\n"
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo 3 dict dup begin\n/Registry (Adobe) def\n/Ordering (Identity) def\n"
            "/Supplement 0 def\nend def\n/CMapName /Custom def\n/CMapVersion 1 def\n/CMapType 0 def\n"
            "/WMode 0 def\n1 begincodespacerange\n" + range + "\nendcodespacerange\n";
        for (std::size_t i = 0; i < entries_.size(); i += 100) {
            std::size_t n = std::min<std::size_t>(100, entries_.size() - i);
            out += fmt::format("{} beginbfchar\n", n);
            for (std::size_t k = i; k < i + n; ++k)
                out += code_bytes_ == 1 ? fmt::format("<{:02X}> <{}>\n", entries_[k].first, entries_[k].second)
                                        : fmt::format("<{:04X}> <{}>\n", entries_[k].first, entries_[k].second);
            out += "endbfchar\n";
        }
        out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n%%EndResource\n%%EOF";
        return out;
    }

private:
    const Font& font_;
    int code_bytes_;
    std::vector<std::pair<std::uint16_t, std::string>> entries_;
};

void write_cid_system_info(Chunk& d) {
    d.key("CIDSystemInfo");
    d.begin_dict();
    d.key("Registry");
    d.literal("Adobe");
    d.key("Ordering");
    d.literal("Identity");
    d.key("Supplement");
    d.integer(0);
    d.end_dict();
}

void write_cmap(const CMapBuilder& b, Ref r, Chunk& c, SerializeContext& ctx) {
    FilterStream fs(b.program(), FilterStream::Kind::Content, ctx.settings());
    fs.write_object(c, r, [](Chunk& d) {
        d.key("Type");
        d.name("CMap");
        d.key("CMapName");
        d.name("Custom");
        write_cid_system_info(d);
        d.key("WMode");
        d.integer(0);
    });
}

std::int64_t flags_of(const FontInfo& i) {
    std::int64_t flags = 131076;
    if (i.monospaced) flags += 1;
    if (i.postscript_name && i.postscript_name->find("Serif") != std::string::npos) flags += 2;
    if (i.italic_angle != 0) flags += 64;
    return flags;
}

// Cuts a name to at most `n` bytes without splitting a UTF-8 character.
std::string cut(const std::string& s, std::size_t n) {
    return std::string(ostrel::base::utf8_prefix_bytes(s, n));
}

struct Subset {
    std::string bytes;
    std::vector<std::uint16_t> new_gids;  // by CID
    std::uint32_t glyph_count = 0;
};

std::expected<Subset, std::string> make_subset(const Font& font, const std::vector<std::uint16_t>& glyphs) {
    hb_subset_input_t* in = hb_subset_input_create_or_fail();
    if (!in) return std::unexpected(std::string("out of memory"));
    hb_set_t* set = hb_subset_input_glyph_set(in);
    for (auto g : glyphs) hb_set_add(set, g);
    hb_subset_input_set_flags(in, HB_SUBSET_FLAGS_NO_HINTING);
    hb_set_t* drop = hb_subset_input_set(in, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t t : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                       HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H'),
                       HB_TAG('k', 'e', 'r', 'n'), HB_TAG('D', 'S', 'I', 'G')})
        hb_set_add(drop, t);
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(font.hb_face(), in);
    hb_subset_input_destroy(in);
    if (!plan) return std::unexpected(std::string("the subset plan could not be made"));
    Subset out;
    const hb_map_t* map = hb_subset_plan_old_to_new_glyph_mapping(plan);
    for (auto g : glyphs) {
        hb_codepoint_t n = hb_map_get(map, g);
        out.new_gids.push_back(n == HB_MAP_VALUE_INVALID ? 0 : static_cast<std::uint16_t>(n));
    }
    hb_face_t* sub = hb_subset_plan_execute_or_fail(plan);
    hb_subset_plan_destroy(plan);
    if (!sub) return std::unexpected(std::string("the subsetter gave no font"));
    hb_blob_t* blob = hb_face_reference_blob(sub);
    unsigned len = 0;
    const char* data = hb_blob_get_data(blob, &len);
    out.bytes.assign(data, len);
    out.glyph_count = hb_face_get_glyph_count(sub);
    hb_blob_destroy(blob);
    hb_face_destroy(sub);
    return out;
}

void write_widths(Chunk& c, const std::vector<float>& widths, float upem) {
    c.key("W");
    c.begin_array();
    for (std::size_t i = 0; i < widths.size();) {
        std::size_t j = i;
        while (j + 1 < widths.size() && widths[j + 1] == widths[i]) ++j;
        if (widths[i] != 0.0f) {
            c.integer(static_cast<std::int64_t>(i));
            c.integer(static_cast<std::int64_t>(j));
            c.real(widths[i] / upem * 1000);
        }
        i = j + 1;
    }
    c.end_array();
}

Rect scaled_box(const Rect& r, float s) { return {r.left * s, r.top * s, r.right * s, r.bottom * s}; }

}  // namespace

std::string subset_tag(const std::vector<std::uint16_t>& glyphs) {
    StableHasher h;
    h.u64(glyphs.size());
    for (auto g : glyphs) {
        h.u8(static_cast<std::uint8_t>(g & 0xFF));
        h.u8(static_cast<std::uint8_t>(g >> 8));
    }
    Hash128 v = h.finish();
    // The 128-bit value little-endian: h1 is the low half.
    unsigned __int128 n = (static_cast<unsigned __int128>(v.hi) << 64) | v.lo;
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + static_cast<int>(n % 26));
        n /= 26;
    }
    return tag;
}

std::expected<void, VarnicError> serialize_cid_font(const CIDFont& f, SerializeContext& ctx, ChunkContainer& cc, Ref ref) {
    const Font& font = f.font();
    const FontInfo& info = font.info();
    const auto& s = ctx.settings();
    Ref cid_ref = ctx.new_ref(), descriptor = ctx.new_ref(), cmap = ctx.new_ref(), cid_set = ctx.new_ref(),
        file = ctx.new_ref();
    if (!info.has_glyf) return std::unexpected(font_error("font is missing an outline table"));
    auto os2 = font.table("OS/2");
    if (os2.size() >= 78 && (os2[9] & 0x0F) == 2) {
        ValidationError e = ValidationError::of(ValidationKind::RestrictedLicense);
        e.font = info.postscript_name.value_or("unknown");
        e.font_id = font.identity();
        ctx.register_validation_error(e);
    }
    auto subset = make_subset(font, f.glyphs());
    if (!subset) return std::unexpected(font_error("failed to subset font: " + subset.error()));
    if (subset->bytes.size() < 12) return std::unexpected(font_error("failed to read font subset"));

    float upem = info.units_per_em;
    std::optional<Rect> box;
    for (auto g : f.glyphs())
        if (auto p = font.glyph_path(g))
            if (auto b = p->bounds())
                box = box ? Rect{std::min(box->left, b->left), std::min(box->top, b->top),
                                 std::max(box->right, b->right), std::max(box->bottom, b->bottom)}
                          : *b;
    Rect bbox = scaled_box(box.value_or(info.global_bbox), 1000 / upem);
    std::string base = subset_tag(f.glyphs()) + "+" + cut(info.postscript_name.value_or("unknown"), 109);

    Chunk& d = cc.fonts;
    d.begin_obj(ref);
    d.begin_dict();
    d.key("Type");
    d.name("Font");
    d.key("Subtype");
    d.name("Type0");
    d.key("BaseFont");
    d.name(base);
    d.key("Encoding");
    d.name("Identity-H");
    d.key("DescendantFonts");
    d.begin_array();
    d.ref(cid_ref);
    d.end_array();
    d.key("ToUnicode");
    d.ref(cmap);
    d.end_dict();
    d.end_obj();

    Chunk streams = cc.new_chunk();
    // The subset numbers its glyphs in glyph-id order, not in CID order, so the CIDs reach
    // their glyphs through an explicit map.
    std::string cid_to_gid;
    for (auto g : subset->new_gids) {
        cid_to_gid += static_cast<char>(g >> 8);
        cid_to_gid += static_cast<char>(g & 0xFF);
    }
    Ref map_ref = ctx.new_ref();
    FilterStream(cid_to_gid, FilterStream::Kind::Binary, s).write_object(streams, map_ref, [](Chunk&) {});

    d.begin_obj(cid_ref);
    d.begin_dict();
    d.key("Type");
    d.name("Font");
    d.key("Subtype");
    d.name("CIDFontType2");
    d.key("BaseFont");
    d.name(base);
    write_cid_system_info(d);
    d.key("FontDescriptor");
    d.ref(descriptor);
    d.key("DW");
    d.integer(0);
    d.key("CIDToGIDMap");
    d.ref(map_ref);
    write_widths(d, f.widths(), upem);
    d.end_dict();
    d.end_obj();

    bool with_cid_set = s.pdf_version <= PdfVersion::Pdf17;
    if (with_cid_set) {
        // One bit per CID, all present.
        std::size_t n = f.glyphs().size();
        std::string bits(n / 8, '\xFF');
        if (n % 8) bits += static_cast<char>(0xFF << (8 - n % 8));
        FilterStream(bits, FilterStream::Kind::Binary, s).write_object(streams, cid_set, [](Chunk&) {});
    }
    d.begin_obj(descriptor);
    d.begin_dict();
    d.key("Type");
    d.name("FontDescriptor");
    d.key("FontName");
    d.name(base);
    d.key("Flags");
    d.integer(flags_of(info));
    d.key("FontBBox");
    d.rect(bbox.left, bbox.top, bbox.right, bbox.bottom);
    d.key("ItalicAngle");
    d.real(info.italic_angle);
    d.key("Ascent");
    d.real(info.ascent * 1000 / upem);
    d.key("Descent");
    d.real(info.descent * 1000 / upem);
    d.key("CapHeight");
    d.real(info.cap_height.value_or(info.ascent) * 1000 / upem);
    d.key("StemV");
    d.real(10 + 0.244f * (info.weight - 50));
    if (with_cid_set) {
        d.key("CIDSet");
        d.ref(cid_set);
    }
    d.key("FontFile2");
    d.ref(file);
    d.end_dict();
    d.end_obj();

    CMapBuilder cm(font, 2);
    for (std::size_t cid = 1; cid < f.glyphs().size(); ++cid)
        cm.entry(static_cast<std::uint16_t>(cid), f.get_codepoints({PDFGlyph::Kind::Cid, static_cast<std::uint16_t>(cid)}), ctx);
    write_cmap(cm, cmap, streams, ctx);
    FilterStream(std::move(subset->bytes), FilterStream::Kind::Binary, s).write_object(streams, file, [](Chunk&) {});
    cc.font_streams.push_back(std::move(streams));
    return {};
}

namespace {

std::string_view stretch_name(float s) {
    static constexpr std::pair<float, std::string_view> kNames[] = {
        {0.5f, "UltraCondensed"}, {0.625f, "ExtraCondensed"}, {0.75f, "Condensed"}, {0.875f, "SemiCondensed"},
        {1.0f, "Normal"}, {1.125f, "SemiExpanded"}, {1.25f, "Expanded"}, {1.5f, "ExtraExpanded"},
        {2.0f, "UltraExpanded"}};
    for (auto [v, n] : kNames)
        if (s == v) return n;
    return "Normal";
}

std::int64_t weight_bucket(float w) {
    std::int64_t v = std::isnan(w) ? 0 : static_cast<std::int64_t>(std::clamp(w, -2147483648.0f, 2147483647.0f));
    if (v < 150) return 100;
    if (v >= 850) return 900;
    return (v + 50) / 100 * 100;
}

}  // namespace

void serialize_type3_font(const Type3Font& f, SerializeContext& ctx, ChunkContainer& cc, Ref ref) {
    const Font& font = f.font();
    const FontInfo& info = font.info();
    const auto& s = ctx.settings();
    ResourceDictionaryBuilder resources;
    Rect box{0, 0, 1, 1};
    Chunk streams = cc.new_chunk();
    std::vector<Ref> procs;
    for (std::size_t code = 0; code < f.glyphs().size(); ++code) {
        const ColoredGlyph& g = f.glyphs()[code];
        Stream drawn;
        {
            Surface surface(ctx, cc, Transform{}, true, [&](Stream st, std::uint32_t) { drawn = std::move(st); });
            if (!draw_color_glyph(font, g.color, g.glyph, Transform{}, surface))
                if (auto p = font.glyph_path(g.glyph)) {
                    surface.set_fill(Fill{});
                    (void)surface.draw_path(*p);
                }
            surface.finish();
        }
        std::string content;
        append_real(content, f.widths()[code]);
        content += " 0 d0";
        if (!drawn.content.empty()) {
            box = Rect{std::min(box.left, drawn.bbox.left), std::min(box.top, drawn.bbox.top),
                       std::max(box.right, drawn.bbox.right), std::max(box.bottom, drawn.bbox.bottom)};
            Ref x = register_form_xobject(drawn, drawn.bbox, ctx, cc);
            content += "\n/" + resources.register_resource(ResourceKind::XObject, x) + " Do";
        }
        Ref r = ctx.new_ref();
        FilterStream(std::move(content), FilterStream::Kind::Content, s).write_object(streams, r, [](Chunk&) {});
        procs.push_back(r);
    }
    ResourceDictionary res = std::move(resources).finish();
    for (Ref r : res.of(ResourceKind::XObject))
        if (ctx.transparency.count(r)) ctx.transparency.insert(ref);
    std::optional<Ref> descriptor;
    if (s.pdf_version >= PdfVersion::Pdf15) descriptor = ctx.new_ref();
    Ref cmap = ctx.new_ref();
    std::string name = cut(info.postscript_name.value_or("unknown"), 115);
    Chunk& d = cc.fonts;
    if (descriptor) {
        d.begin_obj(*descriptor);
        d.begin_dict();
        d.key("Type");
        d.name("FontDescriptor");
        d.key("FontName");
        d.name(name);
        d.key("Flags");
        d.integer(flags_of(info));
        d.key("FontBBox");
        d.rect(box.left, box.top, box.right, box.bottom);
        d.key("ItalicAngle");
        d.real(info.italic_angle);
        d.key("Ascent");
        d.real(box.bottom);
        d.key("Descent");
        d.real(box.top);
        d.key("FontFamily");
        d.text(name);
        d.key("FontStretch");
        d.name(stretch_name(info.stretch));
        d.key("FontWeight");
        d.integer(weight_bucket(info.weight));
        d.end_dict();
        d.end_obj();
    }
    d.begin_obj(ref);
    d.begin_dict();
    d.key("Type");
    d.name("Font");
    d.key("Subtype");
    d.name("Type3");
    res.to_pdf_resources(d, ctx, cc.resources);
    d.key("Name");
    d.name(name);
    d.key("FontBBox");
    d.rect(box.left, box.top, box.right, box.bottom);
    d.key("ToUnicode");
    d.ref(cmap);
    float u = info.units_per_em;
    d.key("FontMatrix");
    d.begin_array();
    for (float v : {1 / u, 0.0f, 0.0f, 1 / u, 0.0f, 0.0f}) d.real(v);
    d.end_array();
    d.key("FirstChar");
    d.integer(0);
    d.key("LastChar");
    d.integer(static_cast<std::int64_t>(f.glyphs().size()) - 1);
    d.key("Widths");
    d.begin_array();
    for (float w : f.widths()) d.real(w);
    d.end_array();
    if (descriptor) {
        d.key("FontDescriptor");
        d.ref(*descriptor);
    }
    d.key("CharProcs");
    d.begin_dict();
    for (std::size_t i = 0; i < procs.size(); ++i) {
        d.key("g" + std::to_string(i));
        d.ref(procs[i]);
    }
    d.end_dict();
    d.key("Encoding");
    d.begin_dict();
    d.key("Type");
    d.name("Encoding");
    d.key("Differences");
    d.begin_array();
    d.integer(0);
    for (std::size_t i = 0; i < procs.size(); ++i) d.name("g" + std::to_string(i));
    d.end_array();
    d.end_dict();
    d.end_dict();
    d.end_obj();
    CMapBuilder cm(font, 1);
    for (std::size_t code = 0; code < f.glyphs().size(); ++code)
        cm.entry(static_cast<std::uint16_t>(code), f.get_codepoints({PDFGlyph::Kind::Type3, static_cast<std::uint16_t>(code)}), ctx);
    write_cmap(cm, cmap, streams, ctx);
    cc.font_streams.push_back(std::move(streams));
}

}  // namespace ostrel::varnic
