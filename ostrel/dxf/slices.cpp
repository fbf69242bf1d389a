#include "ostrel/dxf/slices.hpp"

#include <algorithm>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace ostrel::dxf {

namespace {

// The text of a code-0 tag that carries one, with trailing blanks removed.
bool marker_is(const Tag& t, std::string_view word) {
    return t.code == 0 && t.value.is_text() && base::trim_end_unicode(t.text()) == word;
}

}  // namespace

std::vector<SectionRef> section_slices(std::span<const Tag> tags) {
    std::vector<SectionRef> out;
    std::size_t i = 0;
    while (i < tags.size()) {
        if (!marker_is(tags[i], "SECTION")) {
            ++i;
            continue;
        }
        SectionRef s;
        if (i + 1 < tags.size() && tags[i + 1].code == 2 && tags[i + 1].value.is_text())
            s.name = base::trim_end_unicode(tags[i + 1].text());
        const std::size_t body = std::min(i + 2, tags.size());
        std::size_t end = body;
        while (end < tags.size() && !marker_is(tags[end], "ENDSEC") && !marker_is(tags[end], "EOF")) ++end;
        s.tags = tags.subspan(body, end - body);
        out.push_back(s);
        i = end + 1;
    }
    return out;
}

base::BigVector<RecordRef> record_slices(std::span<const Tag> body) {
    base::BigVector<RecordRef> out;
    // Counted first: a section of a million records would otherwise move every
    // record a few times over while the list grows.
    out.reserve(static_cast<std::size_t>(std::ranges::count_if(body, [](const Tag& t) { return t.code == 0; })));
    std::size_t i = 0;
    while (i < body.size() && body[i].code != 0) ++i;
    while (i < body.size()) {
        std::size_t end = i + 1;
        while (end < body.size() && body[end].code != 0) ++end;
        // A code-0 value that is not text names no record kind: its name is empty.
        out.push_back({body[i].text(), body.subspan(i + 1, end - i - 1)});
        i = end;
    }
    return out;
}

std::vector<std::uint8_t> hex_bytes(std::string_view hex) {
    std::vector<std::uint8_t> out;
    out.reserve(hex.size() / 2);
    int high = -1;
    for (char c : hex) {
        const int v = base::hex_value(c);
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

}  // namespace ostrel::dxf
