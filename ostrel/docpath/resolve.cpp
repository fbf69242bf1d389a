#include "ostrel/docpath/resolve.hpp"

#include <array>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/utf8_lossy.hpp"

namespace ostrel::docpath {
namespace {

using base::equals_ascii_nocase;

bool is_sep(char c) { return c == '/' || c == '\\'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

enum class Kind { Relative, Rooted, DriveRelative, Drive, VerbatimDrive, Share };

struct Parsed {
    Kind kind = Kind::Relative;
    char drive = 0;
    std::string server, share;
    bool verbatim = false;
    std::vector<std::string> comps;
};

template <class T>
using Or = std::expected<T, Refused>;

std::unexpected<Refused> refuse(Refused r) { return std::unexpected(r); }

bool bad_char(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2215 || c == 0x29F5 || c == 0xFF0F || c == 0xFF3C;
}

bool has_bad_char(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = base::utf8_at(s, i);
        if (bad_char(c.cp)) return true;
        i += c.len;
    }
    return false;
}

bool is_dos_device(std::string_view part) {
    part = part.substr(0, std::min(part.find(':'), part.find('.')));
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    for (std::string_view name : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (equals_ascii_nocase(part, name)) return true;
    if (part.size() < 4) return false;
    const std::string_view stem = part.substr(0, 3), digit = part.substr(3);
    if (!equals_ascii_nocase(stem, "COM") && !equals_ascii_nocase(stem, "LPT")) return false;
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" || digit == "\xC2\xB2" ||
           digit == "\xC2\xB3";
}

bool dots_and_spaces(std::string_view part) {
    if (part == "." || part == "..") return false;
    return part.find_first_not_of(". ") == std::string_view::npos;
}

Or<void> check_part(std::string_view part, bool checks) {
    if (!checks) return {};
    if (is_dos_device(part)) return refuse(Refused::Device);
    if (dots_and_spaces(part)) return refuse(Refused::Invalid);
    return {};
}

Or<std::vector<std::string>> comps(std::string_view s, bool checks) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && !is_sep(s[i])) continue;
        const std::string_view part = s.substr(start, i - start);
        start = i + 1;
        if (part.empty()) continue;
        if (auto ok = check_part(part, checks); !ok) return std::unexpected(ok.error());
        out.emplace_back(part);
    }
    return out;
}

Or<std::vector<std::string>> verbatim_comps(std::string_view s, bool checks) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != '\\') continue;
        const std::string_view part = s.substr(start, i - start);
        const bool last = i == s.size();
        start = i + 1;
        if (part.empty()) {
            if (last) break;
            return refuse(Refused::Invalid);
        }
        if (part == "." || part == ".." || part.find('/') != std::string_view::npos) return refuse(Refused::Invalid);
        if (auto ok = check_part(part, checks); !ok) return std::unexpected(ok.error());
        out.emplace_back(part);
    }
    return out;
}

Or<Parsed> parse_share(std::string_view s, bool verbatim, bool checks) {
    auto sep_at = [&](std::string_view t) {
        for (std::size_t i = 0; i < t.size(); ++i)
            if (verbatim ? t[i] == '\\' : is_sep(t[i])) return i;
        return t.size();
    };
    const std::size_t a = sep_at(s);
    Parsed p;
    p.kind = Kind::Share;
    p.verbatim = verbatim;
    p.server = s.substr(0, a);
    const std::string_view after = a < s.size() ? s.substr(a + 1) : std::string_view{};
    const std::size_t b = sep_at(after);
    p.share = after.substr(0, b);
    if (p.server.empty() || p.share.empty()) return refuse(Refused::Remote);
    const std::string_view rest = b < after.size() ? after.substr(b + 1) : std::string_view{};
    auto c = verbatim ? verbatim_comps(rest, checks) : comps(rest, checks);
    if (!c) return std::unexpected(c.error());
    p.comps = std::move(*c);
    return p;
}

Or<Parsed> with_comps(Parsed p, Or<std::vector<std::string>> c) {
    if (!c) return std::unexpected(c.error());
    p.comps = std::move(*c);
    return p;
}

Or<Parsed> parse(std::string_view s, bool checks) {
    Parsed p;
    if (s.empty()) return p;
    if (s.starts_with("\\\\?\\")) {
        const std::string_view rest = s.substr(4);
        const std::size_t cut = rest.find('\\');
        if (cut == std::string_view::npos) return refuse(Refused::Device);
        const std::string_view head = rest.substr(0, cut), tail = rest.substr(cut + 1);
        if (head.size() == 2 && is_letter(head[0]) && head[1] == ':') {
            p.kind = Kind::VerbatimDrive;
            p.drive = head[0];
            return with_comps(p, verbatim_comps(tail, checks));
        }
        if (equals_ascii_nocase(head, "UNC")) return parse_share(tail, true, checks);
        return refuse(Refused::Device);
    }
    if (s.size() >= 2 && is_sep(s[0]) && is_sep(s[1])) {
        if (s.size() >= 3 && (s[2] == '?' || s[2] == '.') && (s.size() == 3 || is_sep(s[3]))) {
            const std::string_view rest = s.size() > 4 ? s.substr(4) : std::string_view{};
            if (rest.size() >= 3 && equals_ascii_nocase(rest.substr(0, 3), "UNC") && (rest.size() == 3 || is_sep(rest[3])))
                return parse_share(rest.size() > 4 ? rest.substr(4) : std::string_view{}, false, checks);
            return refuse(Refused::Device);
        }
        return parse_share(s.substr(2), false, checks);
    }
    if (is_sep(s[0])) {
        if (s.size() >= 3 && s.substr(1, 2) == "??" && (s.size() == 3 || is_sep(s[3]))) return refuse(Refused::Device);
        p.kind = Kind::Rooted;
        return with_comps(p, comps(s.substr(1), checks));
    }
    if (s.size() >= 2 && is_letter(s[0]) && s[1] == ':') {
        p.drive = s[0];
        if (s.size() >= 3 && is_sep(s[2])) {
            p.kind = Kind::Drive;
            return with_comps(p, comps(s.substr(3), checks));
        }
        p.kind = Kind::DriveRelative;
        return with_comps(p, comps(s.substr(2), checks));
    }
    return with_comps(p, comps(s, checks));
}

constexpr std::array<char32_t, 32> CP1252_HIGH = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void append_decoded(std::string& out, const std::string& bytes) {
    if (base::is_valid_utf8(bytes)) {
        out += bytes;
        return;
    }
    for (unsigned char b : bytes)
        base::append_utf8(out, b >= 0x80 && b < 0xA0 ? CP1252_HIGH[b - 0x80] : static_cast<char32_t>(b));
}

std::string percent_decode(std::string_view s) {
    std::string out, run;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && base::is_hex_digit(s[i + 1]) && base::is_hex_digit(s[i + 2])) {
            run += static_cast<char>(base::hex_value(s[i + 1]) * 16 + base::hex_value(s[i + 2]));
            i += 2;
            continue;
        }
        append_decoded(out, run);
        run.clear();
        out += s[i];
    }
    append_decoded(out, run);
    return out;
}

// A path that begins with a separator, a drive letter and ":" or "|" loses the separator.
std::string drive_form(std::string path) {
    if (path.size() >= 3 && is_sep(path[0]) && is_letter(path[1]) && (path[2] == ':' || path[2] == '|') &&
        (path.size() == 3 || is_sep(path[3])))
        return std::string(1, path[1]) + ":" + path.substr(3);
    return path;
}

Or<std::string> from_file_link(std::string_view after_scheme) {
    const std::string_view body = after_scheme.substr(0, std::min(after_scheme.find('?'), after_scheme.find('#')));
    const std::string decoded = percent_decode(body);
    if (decoded.empty() || has_bad_char(decoded)) return refuse(Refused::Invalid);
    if (decoded.size() < 2 || !is_sep(decoded[0]) || !is_sep(decoded[1])) return drive_form(decoded);
    std::size_t end = 2;
    while (end < decoded.size() && !is_sep(decoded[end])) ++end;
    const std::string_view authority = std::string_view(decoded).substr(2, end - 2);
    const std::string rest = decoded.substr(end);
    std::string path;
    if (authority.size() == 2 && is_letter(authority[0]) && (authority[1] == ':' || authority[1] == '|'))
        path = std::string(1, authority[0]) + ":" + rest;
    else if (authority.empty() || equals_ascii_nocase(authority, "localhost"))
        path = rest;
    else
        return refuse(Refused::Remote);
    if (path.empty()) return refuse(Refused::Invalid);
    return drive_form(path);
}

bool not_a_file_scheme(std::string_view scheme) {
    static constexpr std::array<std::string_view, 25> schemes = {
        "ws",    "ftp",  "jar",  "smb",   "sms",    "ssh",   "tel",    "wss",       "blob",       "data",       "file",        "ftps", "http",
        "news",  "nntp", "sftp", "about", "https",  "shell", "mailto", "webdav",    "vbscript",   "search-ms",  "javascript",  "view-source"};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= scheme.size(); ++i) {
        if (i < scheme.size() && scheme[i] != '+') continue;
        const std::string part = base::to_ascii_lower(scheme.substr(start, i - start));
        start = i + 1;
        if (part.starts_with("ms-")) return true;
        for (auto s : schemes)
            if (part == s) return true;
    }
    return false;
}

Or<void> scheme_test(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !is_letter(text[0])) return {};
    for (char c : text.substr(0, colon))
        if (!is_letter(c) && !base::is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return {};
    if (is_dos_device(text.substr(0, colon))) return refuse(Refused::Device);
    std::size_t sep = 0;
    while (sep < text.size() && !is_sep(text[sep])) ++sep;
    if ((sep < text.size() && sep > 0 && text[sep - 1] == ':') || (sep == text.size() && text.back() == ':'))
        return refuse(Refused::NotFilePath);
    if (not_a_file_scheme(text.substr(0, colon))) return refuse(Refused::NotFilePath);
    return {};
}

std::vector<std::string> folder_of(const Parsed& doc) {
    std::vector<std::string> f = doc.comps;
    if (!f.empty()) f.pop_back();
    return f;
}

Or<Parsed> join(Parsed link, std::string_view document) {
    auto doc = parse(document, false);
    if (!doc) {
        if (link.kind == Kind::Relative) return std::unexpected(doc.error());
        return link;
    }
    auto rooted_in_doc = [&](std::vector<std::string> tail, bool with_folder) {
        Parsed out = *doc;
        out.comps = with_folder ? folder_of(*doc) : std::vector<std::string>{};
        out.comps.insert(out.comps.end(), tail.begin(), tail.end());
        return out;
    };
    const bool drive_doc = doc->kind == Kind::Drive || doc->kind == Kind::VerbatimDrive;
    if (link.kind == Kind::Relative) return rooted_in_doc(link.comps, true);
    if (link.kind == Kind::DriveRelative && drive_doc && base::ascii_lower(link.drive) == base::ascii_lower(doc->drive))
        return rooted_in_doc(link.comps, true);
    if (link.kind == Kind::Rooted && doc->kind != Kind::Relative && doc->kind != Kind::DriveRelative)
        return rooted_in_doc(link.comps, false);
    return link;
}

Or<void> normalise(Parsed& p) {
    std::vector<std::string> out;
    const bool relative = p.kind == Kind::Relative || p.kind == Kind::DriveRelative;
    for (auto& c : p.comps) {
        if (c == ".") continue;
        if (c == "..") {
            if (!out.empty() && out.back() != "..") {
                out.pop_back();
                continue;
            }
            if (!relative) return refuse(Refused::Invalid);
        }
        out.push_back(std::move(c));
    }
    p.comps = std::move(out);
    return {};
}

std::string joined(const std::vector<std::string>& comps, char sep) {
    std::string out;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (i > 0) out += sep;
        out += comps[i];
    }
    return out;
}

std::string written(const Parsed& p) {
    switch (p.kind) {
        case Kind::Relative: return p.comps.empty() ? "." : joined(p.comps, '/');
        case Kind::Rooted: return "/" + joined(p.comps, '/');
        case Kind::DriveRelative: return std::string(1, p.drive) + ":" + joined(p.comps, '\\');
        case Kind::Drive: return std::string(1, p.drive) + ":\\" + joined(p.comps, '\\');
        case Kind::VerbatimDrive: return "\\\\?\\" + std::string(1, p.drive) + ":\\" + joined(p.comps, '\\');
        case Kind::Share:
            return (p.verbatim ? "\\\\?\\UNC\\" : "\\\\") + p.server + "\\" + p.share + "\\" + joined(p.comps, '\\');
    }
    return {};
}

}  // namespace

std::string_view refused_text(Refused r) {
    switch (r) {
        case Refused::Remote: return "the path is on another computer";
        case Refused::Device: return "the path names a device, not a file";
        case Refused::NotFilePath: return "the link is not a file path";
        case Refused::Invalid: break;
    }
    return "the path is not valid";
}

std::expected<std::string, Refused> resolve(std::string_view link, std::optional<std::string_view> document) {
    if (link.empty() || !base::is_valid_utf8(link) || has_bad_char(link)) return refuse(Refused::Invalid);
    std::string text(link);
    if (link.size() >= 5 && equals_ascii_nocase(link.substr(0, 5), "file:")) {
        auto converted = from_file_link(link.substr(5));
        if (!converted) return std::unexpected(converted.error());
        text = std::move(*converted);
    }
    if (auto ok = scheme_test(text); !ok) return std::unexpected(ok.error());
    auto parsed = parse(text, true);
    if (!parsed) return std::unexpected(parsed.error());
    std::optional<Parsed> doc;
    if (document) {
        // A document path that is not valid text is read with its stray bytes replaced.
        const std::string doc_text = base::utf8_lossy(*document);
        parsed = join(std::move(*parsed), doc_text);
        if (!parsed) return std::unexpected(parsed.error());
        if (auto d = parse(doc_text, false)) doc = std::move(*d);
    }
    if (auto ok = normalise(*parsed); !ok) return std::unexpected(ok.error());
    if (parsed->kind == Kind::Share) {
        const bool same_share = doc && doc->kind == Kind::Share && equals_ascii_nocase(doc->server, parsed->server) &&
                                equals_ascii_nocase(doc->share, parsed->share);
        if (!same_share) return refuse(Refused::Remote);
    }
    return written(*parsed);
}

}  // namespace ostrel::docpath
