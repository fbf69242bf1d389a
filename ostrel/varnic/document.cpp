#include "ostrel/varnic/document.hpp"

#include <algorithm>

#include "ostrel/varnic/font_writer.hpp"
#include "ostrel/varnic/icc.hpp"
#include "ostrel/varnic/link_writer.hpp"
#include "ostrel/varnic/outline_writer.hpp"
#include "ostrel/varnic/tag_writer.hpp"

namespace ostrel::varnic {

Document::Document(SerializeSettings settings)
    : ctx_(std::make_unique<SerializeContext>(std::move(settings))),
      cc_(std::make_unique<ChunkContainer>(ctx_->settings().pretty_print)) {}

Page Document::start_page(PageSettings settings) {
    return Page(*ctx_, *cc_, std::move(settings), ctx_->pages_started++);
}

OcgId Document::add_optional_content_group(std::string_view name, bool visible) {
    ctx_->report(ValidationKind::OptionalContent);
    if (ctx_->settings().pdf_version == PdfVersion::Pdf14)
        ctx_->register_validation_error(ValidationError::newer_version(VersionedFeature::OptionalContent, ctx_->location));
    Ref r = ctx_->new_ref();
    Chunk& c = cc_->optional_content;
    c.begin_obj(r);
    c.begin_dict();
    c.key("Type");
    c.name("OCG");
    c.key("Name");
    c.text(name);
    c.end_dict();
    c.end_obj();
    ctx_->optional_content.groups.push_back({r, visible});
    return static_cast<OcgId>(ctx_->optional_content.groups.size() - 1);
}

std::shared_ptr<const Stream> Document::draw_stream(const std::function<void(Surface&)>& draw) {
    Stream out;
    {
        Surface s(*ctx_, *cc_, Transform{}, true, [&](Stream st, std::uint32_t) { out = std::move(st); });
        draw(s);
        s.finish();
    }
    return std::make_shared<const Stream>(std::move(out));
}

namespace {

struct IntentEntries {
    std::string_view subtype;
    std::string identifier;
    std::optional<std::string> condition, registry_name, info;
};

void write_intent(Chunk& c, Ref r, Ref dest, const IntentEntries& e) {
    c.begin_obj(r);
    c.begin_dict();
    c.key("Type");
    c.name("OutputIntent");
    c.key("DestOutputProfile");
    c.ref(dest);
    c.key("S");
    c.name(e.subtype);
    c.key("OutputConditionIdentifier");
    c.text(e.identifier);
    auto optional = [&](const char* key, const std::optional<std::string>& v) {
        if (!v) return;
        c.key(key);
        c.text(*v);
    };
    optional("OutputCondition", e.condition);
    optional("RegistryName", e.registry_name);
    optional("Info", e.info);
    c.end_dict();
    c.end_obj();
}

}  // namespace

void Document::write_output_intents() {
    // Without a print intent only an archival level asks for one: the built-in sRGB.
    SerializeContext& ctx = *ctx_;
    const auto& s = ctx.settings();
    const bool archival = s.validators.a.has_value();
    const bool print_intent = s.output_intent && s.output_intent->profile;
    if (!archival && !print_intent) return;
    std::vector<IntentEntries> intents;
    Ref dest = 0;
    if (const auto& print = s.output_intent; print_intent) {
        dest = register_icc_profile(*print->profile, ctx, *cc_);
        for (std::string_view subtype : {std::string_view("GTS_PDFA1"), std::string_view("GTS_PDFX")})
            if (subtype == "GTS_PDFX" || archival)
                intents.push_back({subtype, print->identifier, print->condition, print->registry_name, print->info});
    } else {
        auto profile = builtin_profile(true, s.pdf_version);
        dest = register_icc_profile(*profile, ctx, *cc_);
        intents.push_back({"GTS_PDFA1", "Custom", "sRGB", "",
                           "sRGB v" + std::to_string(profile->major) + "." + std::to_string(profile->minor)});
    }
    Chunk c = cc_->new_chunk();
    Ref array = ctx.new_ref();
    std::vector<Ref> refs;
    for (std::size_t i = 0; i < intents.size(); ++i) refs.push_back(ctx.new_ref());
    c.begin_obj(array);
    c.begin_array();
    for (Ref r : refs) c.ref(r);
    c.end_array();
    c.end_obj();
    for (std::size_t i = 0; i < intents.size(); ++i) write_intent(c, refs[i], dest, intents[i]);
    cc_->output_intents = Slot{array, std::move(c)};
}

std::expected<void, VarnicError> Document::write_globals() {
    SerializeContext& ctx = *ctx_;
    ChunkContainer& cc = *cc_;
    write_output_intents();
    if (std::any_of(ctx.page_list.begin(), ctx.page_list.end(), [](const PageInfo& p) { return !p.label.is_empty(); }))
        serialize_page_labels(ctx, cc, ctx.new_ref());
    if (auto outline = ctx.globals.outline.take()) serialize_outline(*outline, ctx, cc, ctx.new_ref());
    else ctx.report(ValidationKind::MissingDocumentOutline);
    FontMap fonts = ctx.globals.font_map.take();
    for (const auto& fc : fonts.containers) {
        for (const Type3Font& t : fc->type3())
            serialize_type3_font(t, ctx, cc, ctx.register_font_identifier({FontIdentifier::Kind::Type3, fc->font(), t.index()}));
        if (fc->cid().untouched) continue;
        Ref r = ctx.register_font_identifier({FontIdentifier::Kind::Cid, fc->font(), 0});
        if (auto ok = serialize_cid_font(fc->cid(), ctx, cc, r); !ok) return ok;
    }
    auto pages = ctx.globals.pages.take();
    for (auto& [ref, page] : pages)
        if (auto ok = serialize_page(page, ref, ctx, cc); !ok) return ok;
    Chunk tree = cc.new_chunk();
    tree.begin_obj(ctx.page_tree_ref());
    tree.begin_dict();
    tree.key("Type");
    tree.name("Pages");
    tree.key("Count");
    tree.integer(static_cast<std::int64_t>(ctx.page_list.size()));
    tree.key("Kids");
    tree.begin_array();
    for (const auto& p : ctx.page_list) tree.ref(p.ref);
    tree.end_array();
    tree.end_dict();
    tree.end_obj();
    cc.page_tree = Slot{ctx.page_tree_ref(), std::move(tree)};
    if (auto ok = serialize_xyz_destinations(ctx, cc); !ok) return ok;
    if (auto tree = ctx.globals.tag_tree.take()) return serialize_tag_tree(*tree, ctx, cc);
    ctx.globals.struct_parents.take();
    ctx.report(ValidationKind::MissingTagging);
    return {};
}

std::expected<std::string, VarnicError> Document::finish() && {
    SerializeContext& ctx = *ctx_;
    const SerializeSettings& s = ctx.settings();
    if (ctx.unfinished_page) return std::unexpected(VarnicError::of(VarnicError::Kind::Poisoned));
    if (ctx.page_list.empty()) start_page().finish();
    if (s.cmyk_page_group && s.no_device_cs && !s.cmyk_print_profile)
        return std::unexpected(VarnicError::of(VarnicError::Kind::MissingGroupCmykProfile));
    if (s.pdfx_version) ctx.report(ValidationKind::PdfxVersionWithoutExtensionSchema);
    if (ctx.mesh_error) return std::unexpected(VarnicError::of(VarnicError::Kind::MixedMeshColorSpaces, *ctx.mesh_error));
    if (ctx.optional_content.unbalanced_at)
        return std::unexpected(VarnicError::of(VarnicError::Kind::UnbalancedOptionalContent, *ctx.optional_content.unbalanced_at));
    if (auto ok = write_globals(); !ok) return std::unexpected(ok.error());
    auto assembled = std::move(*cc_).finish(ctx);
    if (!assembled) return std::unexpected(assembled.error());
    ctx.seen_limits.merge(assembled->limits);
    ctx.check_validator_limits();
    if (!ctx.recorded_errors().empty()) {
        VarnicError e = VarnicError::of(VarnicError::Kind::Validation);
        for (const auto& pair : ctx.recorded_errors())
            if (std::find(e.errors.begin(), e.errors.end(), pair) == e.errors.end()) e.errors.push_back(pair);
        return std::unexpected(e);
    }
    if (s.pdf_version == PdfVersion::Pdf14) {
        const Limits& l = ctx.seen_limits;
        std::optional<LimitError> le;
        if (l.real > 32'767.0f) le = LimitError::TooLargeFloat;
        else if (l.array > 8'191) le = LimitError::TooLongArray;
        else if (l.dict > 4'095) le = LimitError::TooLongDictionary;
        if (le) {
            VarnicError e = VarnicError::of(VarnicError::Kind::Limit);
            e.limit = *le;
            return std::unexpected(e);
        }
    }
    ctx.globals.assert_all_taken();
    return std::move(assembled->bytes);
}

}  // namespace ostrel::varnic
