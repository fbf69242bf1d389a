#include "ostrel/varnic/chunk_container.hpp"

#include <fmt/format.h>

#include "ostrel/base/check.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/xmp.hpp"

namespace ostrel::varnic {

ChunkContainer::ChunkContainer(bool pretty)
    : page_labels(pretty), annotations(pretty), color_spaces(pretty), destinations(pretty),
      ext_g_states(pretty), resources(pretty), masks(pretty), fonts(pretty),
      shading_functions(pretty), patterns(pretty), pages(pretty), embedded_files(pretty),
      optional_content(pretty), pretty_(pretty) {}

// Calls f on every chunk in the fixed group order; a failed image ends the walk.
template <class F>
std::optional<VarnicError> ChunkContainer::visit(F&& f) const {
    for (const auto* s : {&page_tree, &outline, &page_label_tree, &output_intents, &struct_tree})
        if (*s) f((*s)->chunk);
    if (struct_elements) f(*struct_elements);
    for (const Chunk* c : {&page_labels, &annotations, &color_spaces, &destinations, &ext_g_states,
                           &resources, &masks, &fonts, &shading_functions, &patterns, &pages,
                           &embedded_files, &optional_content})
        f(*c);
    for (const auto* list : {&font_streams, &functions_and_masks, &tiling_patterns, &page_contents,
                             &spare, &icc_profiles, &x_objects})
        for (const Chunk& c : *list) f(c);
    for (const auto& img : images) {
        if (!img) return img.error();
        f(*img);
    }
    return std::nullopt;
}

namespace {

std::string header(const SerializeSettings& s) {
    std::string h = "%PDF-";
    h += version_text(s.pdf_version);
    h += "\n%";
    if (s.ascii_compatible && !s.validators.a) h += "AAAA";
    else h += "\x80\x80\x80\x80";
    h += "\n\n";
    return h;
}

void write_names(Chunk& c, SerializeContext& ctx, const std::vector<Ref>& map) {
    auto named = ctx.globals.named_destinations.take();
    auto files = ctx.globals.embedded_files.take();
    bool a4f = ctx.settings().validators.a == Archival::A4F;
    if (named.empty() && files.empty() && !a4f) return;
    c.key("Names");
    c.begin_dict();
    if (!named.empty()) {
        c.key("Dests");
        c.begin_dict();
        c.key("Names");
        c.begin_array();
        for (const auto& [name, entry] : named) {  // std::map: ascending byte order
            c.literal(name);
            c.final_ref(map[entry.first]);
        }
        c.end_array();
        c.end_dict();
    }
    if (!files.empty() || a4f) {
        c.key("EmbeddedFiles");
        c.begin_dict();
        c.key("Names");
        c.begin_array();
        for (const auto& [name, r] : files) {
            c.literal(name);
            c.final_ref(map[r]);
        }
        c.end_array();
        c.end_dict();
    }
    c.end_dict();
}

std::string xmp_packet(const ChunkContainer& cc, SerializeContext& ctx, const Metadata& meta,
                       const std::string& instance_id, const std::string& document_id) {
    const auto& s = ctx.settings();
    XmpWriter x;
    if (cc.metadata) serialize_xmp_metadata(meta, x, ctx, instance_id);
    write_validators_xmp(s.validators, x);
    if (s.trapped) {
        if (*s.trapped == Trapped::Unknown) x.property("pdf", "Trapped", "Unknown");
        else x.property("pdf", "Trapped", *s.trapped == Trapped::True ? "True" : "False");
    }
    if (s.pdfx_version) x.property("pdfx", "GTS_PDFXVersion", *s.pdfx_version);
    x.property("xmpTPg", "NPages", std::to_string(ctx.page_list.size()));
    x.property("dc", "format", "application/pdf");
    x.property("xmpMM", "InstanceID", instance_id);
    x.property("xmpMM", "DocumentID", document_id);
    x.property("xmpMM", "RenditionClass", "default");
    x.property("pdf", "PDFVersion", version_text(s.pdf_version));
    return x.finish();
}

}  // namespace

std::expected<ChunkContainer::Assembled, VarnicError> ChunkContainer::finish(SerializeContext& ctx) && {
    const SerializeSettings& s = ctx.settings();
    // Numbering pass.
    std::vector<Ref> map(static_cast<std::size_t>(ctx.next_number()) + 1, 0);
    std::int64_t counter = 1;
    std::size_t total = 0;
    auto number = [&](const Chunk& c) {
        for (const auto& o : c.objects()) {
            OSTREL_CHECK(counter <= 2'147'483'647, "indirect reference out of valid range");
            map[static_cast<std::size_t>(o.number)] = static_cast<Ref>(counter++);
        }
        total += c.bytes().size();
    };
    if (auto err = visit(number)) return std::unexpected(*err);

    // Write pass.
    Assembled out;
    out.bytes.reserve(static_cast<std::size_t>(static_cast<float>(total) * 1.1f + 200.0f));
    out.bytes = header(s);
    std::vector<std::size_t> offsets(static_cast<std::size_t>(counter) + 3, 0);
    auto copy = [&](const Chunk& c) {
        copy_renumbered(c, map, out.bytes, offsets);
        out.limits.merge(c.limits());
    };
    visit(copy);

    auto next_final = [&]() -> Ref {
        OSTREL_CHECK(counter <= 2'147'483'647, "indirect reference out of valid range");
        return static_cast<Ref>(counter++);
    };
    // The trailing objects are written in final numbers directly: an identity map over
    // them lets copy_renumbered record their offsets.
    auto append_final = [&](const Chunk& c) {
        std::vector<Ref> identity(static_cast<std::size_t>(counter) + 1);
        for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<Ref>(i);
        copy_renumbered(c, identity, out.bytes, offsets);
        out.limits.merge(c.limits());
    };

    if (!metadata) ctx.report(ValidationKind::NoDocumentTitle);
    Metadata meta = metadata.value_or(Metadata{});
    Chunk tail(pretty_);
    std::optional<Ref> info = serialize_document_info(meta, next_final, tail, s);
    append_final(tail);

    std::string instance_id = stable_hash_base64(
        std::span(reinterpret_cast<const std::uint8_t*>(out.bytes.data()), out.bytes.size()));
    std::string version = fmt::format("PDF {}", version_text(s.pdf_version));
    std::string document_id = instance_id;
    if (metadata && meta.document_id) document_id = stable_hash_base64(version, *meta.document_id);
    else if (metadata && meta.title && meta.authors)
        document_id = stable_hash_base64(version, meta.title, meta.authors);

    Chunk rest(pretty_);
    std::optional<Ref> xmp;
    if (s.xmp_metadata) {
        xmp = next_final();
        std::string packet = xmp_packet(*this, ctx, meta, instance_id, document_id);
        rest.begin_obj(*xmp);
        rest.begin_stream(packet.size());
        rest.key("Type");
        rest.name("Metadata");
        rest.key("Subtype");
        rest.name("XML");
        rest.end_stream(packet);
        rest.end_obj();
    }

    Ref catalog = next_final();
    rest.begin_obj(catalog);
    rest.begin_dict();
    rest.key("Type");
    rest.name("Catalog");
    auto slot_ref = [&](const char* key, const std::optional<Slot>& slot) {
        if (!slot) return;
        rest.key(key);
        rest.final_ref(map[slot->ref]);
    };
    slot_ref("Pages", page_tree);
    if (xmp) {
        rest.key("Metadata");
        rest.final_ref(*xmp);
    }
    slot_ref("PageLabels", page_label_tree);
    slot_ref("OutputIntents", output_intents);
    if (meta.language) {
        rest.key("Lang");
        rest.text(*meta.language);
    } else {
        ctx.report(ValidationKind::NoDocumentLanguage);
    }
    slot_ref("StructTreeRoot", struct_tree);
    if (struct_tree) {
        rest.key("MarkInfo");
        rest.begin_dict();
        rest.key("Marked");
        rest.boolean(true);
        // "Suspects" false is the default; written out, Debian's poppler reports it as
        // a syntax error, so it is left to its default.
        rest.end_dict();
    }
    bool ua = s.validators.ua.has_value();
    if (ua || meta.direction) {
        rest.key("ViewerPreferences");
        rest.begin_dict();
        if (ua) {
            rest.key("DisplayDocTitle");
            rest.boolean(true);
        }
        if (meta.direction) {
            rest.key("Direction");
            rest.name(*meta.direction == TextDirection::LeftToRight ? "L2R" : "R2L");
        }
        rest.end_dict();
    }
    if (meta.page_layout) {
        static constexpr std::string_view kLayouts[] = {"SinglePage", "OneColumn", "TwoColumnLeft",
                                                        "TwoColumnRight", "TwoPageLeft", "TwoPageRight"};
        bool two_page = *meta.page_layout >= PageLayout::TwoPageLeft;
        if (!(two_page && s.pdf_version == PdfVersion::Pdf14)) {
            rest.key("PageLayout");
            rest.name(kLayouts[static_cast<int>(*meta.page_layout)]);
        }
    }
    slot_ref("Outlines", outline);
    write_names(rest, ctx, map);
    ctx.optional_content.write_catalog_entries(rest, map);
    rest.end_dict();
    rest.end_obj();
    append_final(rest);

    // Cross-reference table and trailer.
    std::size_t xref_at = out.bytes.size();
    out.bytes += fmt::format("xref\n0 {}\n0000000000 65535 f \n", counter);
    for (std::int64_t i = 1; i < counter; ++i)
        out.bytes += fmt::format("{:010} 00000 n \n", offsets[static_cast<std::size_t>(i)]);
    out.bytes += fmt::format("trailer\n<< /Size {} /Root {} 0 R", counter, catalog);
    if (info) out.bytes += fmt::format(" /Info {} 0 R", *info);
    out.bytes += fmt::format(" /ID [({}) ({})] >>\nstartxref\n{}\n%%EOF\n", document_id, instance_id, xref_at);
    return out;
}

}  // namespace ostrel::varnic
