#include "ostrel/varnic/metadata.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/xmp.hpp"

namespace ostrel::varnic {
namespace {

int clamp_field(std::optional<std::uint8_t> v, int absent, int lo, int hi) {
    int x = v ? *v : absent;
    if (x == 0 && lo == 1) x = 1;
    return std::clamp(x, lo, hi);
}

std::string joined(const std::vector<std::string>& v) { return fmt::format("{}", fmt::join(v, ", ")); }

}  // namespace

std::string DateTime::pdf_text() const {
    int oh = std::clamp<int>(utc_offset_hour.value_or(0), -23, 23);
    int om = std::min<int>(utc_offset_minute, 59);
    std::string out = fmt::format("D:{:04}{:02}{:02}{:02}{:02}{:02}", std::min<int>(year, 9999),
                                  clamp_field(month, 1, 1, 12), clamp_field(day, 1, 1, 31),
                                  clamp_field(hour, 0, 0, 23), clamp_field(minute, 0, 0, 59),
                                  clamp_field(second, 0, 0, 59));
    if (oh == 0 && om == 0) return out + "Z";
    return out + fmt::format("{}{:02}'{:02}", oh < 0 ? '-' : '+', oh < 0 ? -oh : oh, om);
}

std::string DateTime::xmp_text() const {
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", std::min<int>(year, 9999),
                                  clamp_field(month, 1, 1, 12), clamp_field(day, 1, 1, 31),
                                  clamp_field(hour, 0, 0, 23), clamp_field(minute, 0, 0, 59),
                                  clamp_field(second, 0, 0, 59));
    if (!utc_offset_hour) return out;
    int oh = std::clamp<int>(*utc_offset_hour, -23, 23);
    if (oh == 0 && utc_offset_minute == 0) return out + "Z";
    return out + fmt::format("{}{:02}:{:02}", oh < 0 ? '-' : '+', oh < 0 ? -oh : oh,
                             std::min<int>(utc_offset_minute, 59));
}

std::optional<std::int32_t> serialize_document_info(const Metadata& m,
                                                    const std::function<std::int32_t()>& next_ref,
                                                    Chunk& c, const SerializeSettings& s) {
    auto a = s.validators.a;
    if (a && *a >= Archival::A4) return std::nullopt;
    bool v20 = s.pdf_version == PdfVersion::Pdf20;
    bool has_text = m.title || m.subject || m.keywords || m.authors || m.creator || m.producer;
    bool has_date = m.creation_date || m.modification_date;
    if (!has_date && (v20 || !has_text) && (v20 || !s.has_print_info())) return std::nullopt;
    std::int32_t r = next_ref();
    c.begin_obj(r);
    c.begin_dict();
    auto text = [&](const char* key, const std::optional<std::string>& v) {
        if (v) {
            c.key(key);
            c.text(*v);
        }
    };
    if (!v20) {
        text("Title", m.title);
        text("Subject", m.subject);
        if (m.keywords) text("Keywords", joined(*m.keywords));
        if (m.authors) text("Author", joined(*m.authors));
        text("Creator", m.creator);
        text("Producer", m.producer);
    }
    if (const auto& mod = m.modification_date ? m.modification_date : m.creation_date) {
        c.key("ModDate");
        c.literal(mod->pdf_text());
    }
    if (m.creation_date) {
        c.key("CreationDate");
        c.literal(m.creation_date->pdf_text());
    }
    if (!v20 && s.has_print_info()) s.write_print_info(c);
    c.end_dict();
    c.end_obj();
    return r;
}

void serialize_xmp_metadata(const Metadata& m, XmpWriter& x, SerializeContext& ctx,
                            const std::string& instance_id) {
    const auto& s = ctx.settings();
    if (m.title) x.lang_alt("dc", "title", *m.title);
    if (m.subject) x.lang_alt("dc", "description", *m.subject);
    if (m.keywords) x.property("pdf", "Keywords", joined(*m.keywords));
    if (m.authors) {
        if (s.pdf_version == PdfVersion::Pdf20) x.seq("dc", "creator", *m.authors);
        else x.seq("dc", "creator", {joined(*m.authors)});
    }
    if (m.creator) x.property("xmp", "CreatorTool", *m.creator);
    if (m.producer) x.property("pdf", "Producer", *m.producer);
    if (m.language) x.bag("dc", "language", {*m.language});
    const auto& mod = m.modification_date ? m.modification_date : m.creation_date;
    if (!mod) {
        ctx.report(ValidationKind::MissingDocumentDate);
        return;
    }
    x.property("xmp", "ModifyDate", mod->xmp_text());
    if (!m.creation_date) {
        ctx.report(ValidationKind::MissingDocumentDate);
        return;
    }
    x.property("xmp", "CreateDate", m.creation_date->xmp_text());
    if (!s.validators.a) return;
    bool with_id = *s.validators.a >= Archival::A2_A;
    std::string when = XmpWriter::escape(m.creation_date->xmp_text());
    std::string id = with_id ? "<stEvt:instanceID>" + XmpWriter::escape(instance_id + "_source") + "</stEvt:instanceID>" : "";
    std::string body = "<rdf:Seq><rdf:li rdf:parseType=\"Resource\"><stEvt:action>saved</stEvt:action><stEvt:when>" +
                       when + "</stEvt:when>" + id + "</rdf:li><rdf:li rdf:parseType=\"Resource\"><stEvt:action>converted</stEvt:action><stEvt:when>" +
                       when + "</stEvt:when>";
    if (m.creator) body += "<stEvt:softwareAgent>" + XmpWriter::escape(*m.creator) + "</stEvt:softwareAgent>";
    body += id + "</rdf:li></rdf:Seq>";
    x.raw("xmpMM", "History", std::move(body));
}

}  // namespace ostrel::varnic
