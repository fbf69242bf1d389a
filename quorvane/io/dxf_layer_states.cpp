#include "quorvane/io/dxf_layer_states.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"
#include "quorvane/io/dxf_shared/lineweight.hpp"

namespace quorvane::io::dxf_layer_states {

namespace {

using ostrel::dxf::Tag;

constexpr std::uint32_t kAllProperties = 2047;

// A decimal integer with an optional sign, from the trimmed text.
std::optional<std::int64_t> integer(const Tag& t) { return ostrel::base::parse_i64_trimmed(t.str()); }

std::uint32_t mask_of(const Tag& t) {
    const std::string text = t.str();
    const auto v = ostrel::base::parse_u64(ostrel::base::trim_unicode(text));
    return v && *v <= UINT32_MAX ? static_cast<std::uint32_t>(*v) : kAllProperties;
}

std::uint64_t cost(const doc::Layer& l) {
    return l.name.size() + l.linetype.size() + l.description.size() + l.plot_style.size() + sizeof(doc::Layer);
}

std::uint8_t transparency(std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    if ((u >> 24) != 2) return 0;
    const std::uint32_t alpha = u & 0xFF;
    const std::uint32_t c = (alpha * 200 + 255) / 510;  // alpha * 100 / 255, halves up
    return static_cast<std::uint8_t>(c <= 10 ? 90 : 100 - c);
}

}  // namespace

void entry(doc::Layer& layer, Tags tags, const Resolvers& resolve) {
    std::optional<std::int64_t> true_color;
    for (const Tag& t : tags) {
        switch (t.code) {
            case 1:
                if (resolve.named_plot_styles) layer.plot_style = t.str();
                continue;
            case 331:
                if (resolve.linetype)
                    if (auto n = resolve.linetype(t.str())) layer.linetype = *n;
                continue;
            case 390:
                if (resolve.plot_style)
                    if (auto n = resolve.plot_style(t.str())) layer.plot_style = *n;
                continue;
            default: break;
        }
        const auto v = integer(t);
        if (!v) continue;
        if (t.code == 62) {
            const std::int64_t m = *v < 0 ? -*v : *v;
            if (m >= 1 && m <= 255) layer.color = color::Color::index(static_cast<std::uint8_t>(m));
        } else if (t.code == 90) {
            layer.on = (*v & 1) == 0;
            layer.frozen = (*v & 2) != 0;
            layer.locked = (*v & 4) != 0;
            layer.plot = (*v & 8) != 0;
            layer.vp_freeze_new = (*v & 16) != 0;
        } else if (t.code == 92) {
            true_color = *v;
        } else if (t.code == 370 && *v >= -32768 && *v <= 65535) {
            layer.lineweight = dxf_shared::lineweight_of_group(*v);
        } else if (t.code == 440) {
            layer.transparency = transparency(*v);
        }
    }
    if (true_color) {
        const auto u = static_cast<std::uint32_t>(*true_color);
        if ((u >> 24) == 0xC2)
            layer.color = color::Color::true_color(static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
                                                   static_cast<std::uint8_t>(u));
    }
}

doc::LayerState read(std::string_view name, Tags tags, const Resolvers& resolve, std::uint64_t& budget) {
    doc::LayerState st;
    st.name = std::string(name);
    st.mask = kAllProperties;
    std::size_t k = 0;
    while (k < tags.size() && !(tags[k].code == 100 && ostrel::base::trim_ascii(tags[k].text()) == "AcDbXrecord")) ++k;
    if (k == tags.size()) return st;
    for (++k; k < tags.size() && tags[k].code != 330; ++k) {
        if (tags[k].code == 91) st.mask = mask_of(tags[k]);
        else if (tags[k].code == 301) st.current = tags[k].str();
        else if (tags[k].code == 302) st.description = tags[k].str();
    }
    std::map<std::string, std::size_t, std::less<>> index;
    while (k < tags.size()) {
        std::size_t end = k + 1;
        while (end < tags.size() && tags[end].code != 330) ++end;
        const std::string handle = dxf_shared::key_form(tags[k].str());
        const Tags body = tags.subspan(k + 1, end - k - 1);
        k = end;
        if (auto it = index.find(handle); it != index.end()) {
            doc::Layer updated = st.layers[it->second];
            entry(updated, body, resolve);
            const std::uint64_t old_cost = cost(st.layers[it->second]), new_cost = cost(updated);
            if (budget + old_cost < new_cost) break;
            budget = budget + old_cost - new_cost;
            st.layers[it->second] = std::move(updated);
            continue;
        }
        std::optional<doc::Layer> base = resolve.layer ? resolve.layer(handle) : std::nullopt;
        if (!base) continue;
        entry(*base, body, resolve);
        const std::uint64_t c = cost(*base);
        if (budget < c) break;
        budget -= c;
        index.emplace(handle, st.layers.size());
        st.layers.push_back(std::move(*base));
    }
    return st;
}

std::vector<bool> writable_as_standard_record(std::span<const doc::LayerState> states) {
    std::vector<bool> out;
    std::set<std::string, std::less<>> seen;
    for (const doc::LayerState& s : states) {
        const std::string_view t = ostrel::base::trim_ascii(s.name);
        const std::string lower = ostrel::base::to_ascii_lower(s.name);
        const bool fresh = seen.insert(lower).second;
        out.push_back(!t.empty() && !t.starts_with('*') && fresh);
    }
    return out;
}

std::vector<doc::LayerState> own(std::span<const doc::LayerState> states, const std::vector<bool>& flags) {
    std::vector<doc::LayerState> out;
    for (std::size_t k = 0; k < states.size(); ++k)
        if (k >= flags.size() || !flags[k]) out.push_back(states[k]);
    return out;
}

Plan Plan::make(const std::vector<bool>& flags, HandleIssuer& handles) {
    Plan p;
    if (std::none_of(flags.begin(), flags.end(), [](bool f) { return f; })) return p;
    p.ext_dict = handles.issue_hex();
    p.states_dict = handles.issue_hex();
    for (std::size_t k = 0; k < flags.size(); ++k)
        if (flags[k]) p.entries.emplace_back(k, handles.issue_hex());
    return p;
}

}  // namespace quorvane::io::dxf_layer_states
