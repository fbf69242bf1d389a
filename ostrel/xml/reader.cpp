#include "ostrel/xml/reader.hpp"

#include <climits>
#include <cstring>
#include <vector>

// Debian's expat is built with DTD support; its header shows the amplification
// guard only when told so.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <fmt/format.h>

namespace ostrel::xml {

namespace {

// Expat's own guard against entity expansion, kept on although declared
// entities are refused outright.
constexpr float MAX_AMPLIFICATION = 100.0f;
constexpr unsigned long long AMPLIFICATION_THRESHOLD = 8u << 20;

struct Session {
    XML_Parser parser = nullptr;
    std::string_view text;
    Handler* handler = nullptr;
    std::optional<ReadError> error;
    std::vector<Attribute> attrs;
    std::size_t depth = 0;
    // The element just reported as an empty-element tag, whose end is not reported.
    bool swallow_end = false;
};

void stop(Session& s, ReadError e) {
    if (!s.error) s.error = std::move(e);
    XML_StopParser(s.parser, XML_FALSE);
}

void fail(Session& s, std::string what) {
    const auto line = XML_GetCurrentLineNumber(s.parser);
    const auto column = XML_GetCurrentColumnNumber(s.parser);
    stop(s, ReadError{false, fmt::format("{} at line {}, column {}", what, line, column + 1)});
}

// An empty-element tag ends in "/>"; expat reports it as a start and an end.
bool is_empty_element(const Session& s) {
    const XML_Index at = XML_GetCurrentByteIndex(s.parser);
    const int count = XML_GetCurrentByteCount(s.parser);
    if (at < 0 || count < 2) return false;
    const std::size_t last = static_cast<std::size_t>(at) + static_cast<std::size_t>(count);
    return last <= s.text.size() && s.text[last - 2] == '/' && s.text[last - 1] == '>';
}

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** atts) {
    auto& s = *static_cast<Session*>(data);
    if (s.error) return;
    if (++s.depth > MAX_DEPTH) return fail(s, fmt::format("elements are nested more than {} deep", MAX_DEPTH));
    s.attrs.clear();
    for (const XML_Char** a = atts; a[0] != nullptr; a += 2) {
        const std::size_t len = std::strlen(a[1]);
        if (len > MAX_ATTRIBUTE_BYTES) {
            return fail(s, fmt::format("an attribute value is longer than {} bytes", MAX_ATTRIBUTE_BYTES));
        }
        s.attrs.push_back(Attribute{a[0], std::string_view(a[1], len)});
    }
    std::optional<std::string> r;
    if (is_empty_element(s)) {
        s.swallow_end = true;
        r = s.handler->empty(name, s.attrs);
    } else {
        r = s.handler->start(name, s.attrs);
    }
    if (r) stop(s, ReadError{true, std::move(*r)});
}

void XMLCALL on_end(void* data, const XML_Char* name) {
    auto& s = *static_cast<Session*>(data);
    if (s.error) return;
    --s.depth;
    if (s.swallow_end) {
        s.swallow_end = false;
        return;
    }
    if (auto r = s.handler->end(name)) stop(s, ReadError{true, std::move(*r)});
}

void XMLCALL on_entity_decl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                            const XML_Char*, const XML_Char*, const XML_Char*) {
    fail(*static_cast<Session*>(data), "the document declares entities, which are not read");
}

// Set so that expat passes entity references and everything else untouched
// instead of expanding them.
void XMLCALL on_default(void*, const XML_Char*, int) {}

struct ParserOwner {
    XML_Parser p;
    ~ParserOwner() { XML_ParserFree(p); }
};

}  // namespace

std::optional<std::string_view> find(Attributes attrs, std::string_view name) {
    for (const Attribute& a : attrs)
        if (a.name == name) return a.value;
    return std::nullopt;
}

std::expected<void, ReadError> read(std::string_view text, Handler& handler) {
    // A text without any markup is an empty document, not a malformed one.
    if (text.find('<') == std::string_view::npos) return {};
    ParserOwner owner{XML_ParserCreate("UTF-8")};
    if (owner.p == nullptr) return std::unexpected(ReadError{false, "the XML reader could not start"});
    Session s;
    s.parser = owner.p;
    s.text = text;
    s.handler = &handler;
    XML_SetUserData(owner.p, &s);
    XML_SetParamEntityParsing(owner.p, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(owner.p, on_start, on_end);
    XML_SetEntityDeclHandler(owner.p, on_entity_decl);
    XML_SetDefaultHandler(owner.p, on_default);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4)
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(owner.p, MAX_AMPLIFICATION);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(owner.p, AMPLIFICATION_THRESHOLD);
#endif
    // Fed in pieces that an int can count; the last piece says it is final.
    std::size_t pos = 0;
    do {
        const std::size_t piece = std::min<std::size_t>(text.size() - pos, INT_MAX / 2);
        const bool final = pos + piece == text.size();
        const XML_Status st = XML_Parse(owner.p, text.data() + pos, static_cast<int>(piece), final);
        if (s.error) return std::unexpected(std::move(*s.error));
        if (st != XML_STATUS_OK) {
            fail(s, XML_ErrorString(XML_GetErrorCode(owner.p)));
            return std::unexpected(std::move(*s.error));
        }
        pos += piece;
    } while (pos < text.size());
    return {};
}

}  // namespace ostrel::xml
