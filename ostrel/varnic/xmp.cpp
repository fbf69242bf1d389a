#include "ostrel/varnic/xmp.hpp"

#include <algorithm>
#include <set>

namespace ostrel::varnic {
namespace {

std::string_view namespace_uri(std::string_view prefix) {
    if (prefix == "dc") return "http://purl.org/dc/elements/1.1/";
    if (prefix == "pdf") return "http://ns.adobe.com/pdf/1.3/";
    if (prefix == "xmp") return "http://ns.adobe.com/xap/1.0/";
    if (prefix == "xmpMM") return "http://ns.adobe.com/xap/1.0/mm/";
    if (prefix == "stEvt") return "http://ns.adobe.com/xap/1.0/sType/ResourceEvent#";
    if (prefix == "pdfaid") return "http://www.aiim.org/pdfa/ns/id/";
    if (prefix == "pdfuaid") return "http://www.aiim.org/pdfua/ns/id/";
    if (prefix == "pdfaExtension") return "http://www.aiim.org/pdfa/ns/extension/";
    if (prefix == "pdfaSchema") return "http://www.aiim.org/pdfa/ns/schema#";
    if (prefix == "pdfaProperty") return "http://www.aiim.org/pdfa/ns/property#";
    if (prefix == "pdfx") return "http://ns.adobe.com/pdfx/1.3/";
    if (prefix == "xmpTPg") return "http://ns.adobe.com/xap/1.0/t/pg/";
    return "";
}

std::string items(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += "<rdf:li>" + XmpWriter::escape(s) + "</rdf:li>";
    return out;
}

struct SchemaProp {
    const char* name;
    const char* type;
    const char* category;
    const char* description;
};

std::string schema(const char* name, const char* uri, const char* prefix,
                   std::initializer_list<SchemaProp> props) {
    std::string out = "<rdf:li rdf:parseType=\"Resource\"><pdfaSchema:schema>";
    out += name;
    out += "</pdfaSchema:schema><pdfaSchema:namespaceURI>";
    out += uri;
    out += "</pdfaSchema:namespaceURI><pdfaSchema:prefix>";
    out += prefix;
    out += "</pdfaSchema:prefix><pdfaSchema:property><rdf:Seq>";
    for (const auto& p : props) {
        out += "<rdf:li rdf:parseType=\"Resource\"><pdfaProperty:name>";
        out += p.name;
        out += "</pdfaProperty:name><pdfaProperty:valueType>";
        out += p.type;
        out += "</pdfaProperty:valueType><pdfaProperty:category>";
        out += p.category;
        out += "</pdfaProperty:category><pdfaProperty:description>";
        out += p.description;
        out += "</pdfaProperty:description></rdf:li>";
    }
    out += "</rdf:Seq></pdfaSchema:property></rdf:li>";
    return out;
}

}  // namespace

std::string XmpWriter::escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

void XmpWriter::property(std::string_view prefix, std::string_view name, std::string_view value) {
    entries_.push_back({std::string(prefix), std::string(name), escape(value)});
}

void XmpWriter::lang_alt(std::string_view prefix, std::string_view name, std::string_view value) {
    raw(prefix, name, "<rdf:Alt><rdf:li xml:lang=\"x-default\">" + escape(value) + "</rdf:li></rdf:Alt>");
}

void XmpWriter::seq(std::string_view prefix, std::string_view name, const std::vector<std::string>& v) {
    raw(prefix, name, "<rdf:Seq>" + items(v) + "</rdf:Seq>");
}

void XmpWriter::bag(std::string_view prefix, std::string_view name, const std::vector<std::string>& v) {
    raw(prefix, name, "<rdf:Bag>" + items(v) + "</rdf:Bag>");
}

void XmpWriter::raw(std::string_view prefix, std::string_view name, std::string body) {
    entries_.push_back({std::string(prefix), std::string(name), std::move(body)});
}

void XmpWriter::pdfa_extension_schemas(bool with_pdfua) {
    std::string body = "<rdf:Bag>";
    body += schema("XMP Media Management Schema", "http://ns.adobe.com/xap/1.0/mm/", "xmpMM",
                   {{"InstanceID", "Text", "internal", "UUID based identifier for specific incarnation of a document"}});
    body += schema("Adobe PDF Schema", "http://ns.adobe.com/pdf/1.3/", "pdf",
                   {{"Keywords", "Text", "external", "Keywords associated with the document"},
                    {"PDFVersion", "Text", "internal", "Version of the PDF specification to which the document conforms"},
                    {"Producer", "Text", "internal", "Name of the application that created the PDF document"},
                    {"Trapped", "Text", "internal", "Whether the document has been trapped"}});
    if (with_pdfua)
        body += schema("PDF/UA Universal Accessibility Schema", "http://www.aiim.org/pdfua/ns/id/", "pdfuaid",
                       {{"part", "Integer", "internal", "Part Number of ISO 14289 (PDF/UA)"}});
    body += "</rdf:Bag>";
    raw("pdfaExtension", "schemas", std::move(body));
}

std::string XmpWriter::finish() const {
    std::set<std::string> prefixes;
    for (const auto& e : entries_) prefixes.insert(e.prefix);
    bool ext = prefixes.count("pdfaExtension") > 0;
    if (ext) {
        prefixes.insert("pdfaSchema");
        prefixes.insert("pdfaProperty");
    }
    if (std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.name == "History"; }))
        prefixes.insert("stEvt");
    std::string out =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\"";
    for (const auto& p : prefixes) out += " xmlns:" + p + "=\"" + std::string(namespace_uri(p)) + "\"";
    out += ">";
    for (const auto& e : entries_)
        out += "<" + e.prefix + ":" + e.name + ">" + e.body + "</" + e.prefix + ":" + e.name + ">";
    out += "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"r\"?>";
    return out;
}

}  // namespace ostrel::varnic
