#include "quorvane/io/dxf_raw/retain.hpp"

#include <algorithm>
#include <array>

#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using Owners = std::unordered_map<std::string, std::vector<std::string>>;
using Flags = std::vector<std::int8_t>;  // -1: not decided

constexpr std::int8_t kUndecided = -1;

std::vector<Head> heads_of(const Source& src) {
    std::vector<Head> out;
    out.reserve(src.objects.size());
    for (const Split& r : src.objects) out.push_back(head(r.body));
    return out;
}

// Whether any entry of the dictionary is not one the drawing rebuilds.
bool has_foreign_entry(std::span<const Tag> dictionary) {
    const auto list = entries(dictionary);
    return std::ranges::any_of(list, [](const auto& e) { return !is_excluded_entry(e.first); });
}

// Per extension dictionary of a modelled record: the children it names under
// an entry the drawing rebuilds. Built once, so that a dictionary of many
// entries is not scanned again for each of its children.
using ExcludedChildren = std::unordered_map<std::size_t, std::unordered_set<std::string>>;

ExcludedChildren excluded_children(const Source& src, const std::vector<std::uint8_t>& owned) {
    ExcludedChildren out;
    for (std::size_t j = 0; j < owned.size(); ++j) {
        if (!owned[j]) continue;
        for (auto& [name, child] : entries(src.objects[j].body))
            if (is_excluded_entry(name)) out[j].insert(std::move(child));
    }
    return out;
}

class Pass {
public:
    Pass(const Source& src, const std::vector<Head>& heads, const Owners& owners,
         const std::vector<std::uint8_t>& owned, const ExcludedChildren& excluded, const Flags& previous)
        : src_(src), heads_(heads), owners_(owners), owned_(owned), excluded_(excluded), previous_(previous) {}

    Flags run() {
        Flags memo(heads_.size(), kUndecided);
        for (std::size_t i = 0; i < memo.size(); ++i)
            if (previous_[i] == 1) memo[i] = 1;
        for (std::size_t i = 0; i < memo.size(); ++i)
            if (memo[i] == kUndecided) walk(i, memo);
        return memo;
    }

private:
    void walk(std::size_t start, Flags& memo) const {
        std::vector<std::size_t> path;
        const std::int8_t result = decide(start, memo, path);
        for (std::size_t p : path) memo[p] = result;
    }

    std::int8_t decide(std::size_t c, const Flags& memo, std::vector<std::size_t>& path) const {
        for (;;) {
            if (memo[c] != kUndecided) return memo[c];
            if (std::ranges::find(path, c) != path.end() || path.size() >= MAX_CHAIN) return 0;
            path.push_back(c);
            const Head& h = heads_[c];
            if (!h.handle) return 0;
            const std::optional<std::string> owner = owner_of(h);
            if (!owner) return 0;
            const std::size_t* self = src_.object_at(*h.handle);
            if (self == nullptr || *self != c) return 0;
            if (src_.root && *owner == *src_.root) {
                const auto name = src_.root_names.find(*h.handle);
                return name != src_.root_names.end() && !is_excluded_root(name->second);
            }
            if (const std::size_t* j = src_.object_at(*owner)) {
                if (owned_[*j] && names_excluded(*j, *h.handle)) return 0;
                c = *j;
                continue;
            }
            if (owned_[c]) return has_foreign_entry(src_.objects[c].body);
            if (const auto unknown = src_.entity_unknown(*owner)) return *unknown;
            return 0;
        }
    }

    bool names_excluded(std::size_t dictionary, const std::string& child) const {
        const auto it = excluded_.find(dictionary);
        return it != excluded_.end() && it->second.contains(child);
    }

    // The owner the head names, else the first hard owner kept by the last pass, else the first.
    std::optional<std::string> owner_of(const Head& h) const {
        if (h.owner && *h.owner != "0") return h.owner;
        const auto it = owners_.find(*h.handle);
        if (it == owners_.end() || it->second.empty()) return std::nullopt;
        for (const std::string& o : it->second) {
            const std::size_t* j = src_.object_at(o);
            if (j != nullptr && previous_[*j] == 1) return o;
        }
        return it->second.front();
    }

    const Source& src_;
    const std::vector<Head>& heads_;
    const Owners& owners_;
    const std::vector<std::uint8_t>& owned_;
    const ExcludedChildren& excluded_;
    const Flags& previous_;
};

std::string upper(std::string_view s) { return upper_name(s); }

}  // namespace

bool is_excluded_entry(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kNames{"ACDBCONTEXTDATAMANAGER", "ACAD_LAYERSTATES",
                                                            "ACAD_DIMASSOC", "ACAD_SORTENTS"};
    return std::ranges::find(kNames, upper(name)) != kNames.end();
}

bool is_excluded_root(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kNames{
        "ACAD_GROUP",      "ACAD_LAYOUT",     "ACAD_SCALELIST",    "ACAD_MLINESTYLE",   "ACAD_TABLESTYLE",
        "ACAD_IMAGE_DICT", "ACAD_IMAGE_VARS", "ACAD_MLEADERSTYLE", "ACAD_PLOTSTYLENAME"};
    const std::string n = upper(name);
    return n.starts_with("QUORVANE") || std::ranges::find(kNames, n) != kNames.end();
}

Owners hard_owners(const Source& src) {
    Owners out;
    // (owner, child) pairs met so far: a child named by many owners is not searched linearly.
    std::unordered_set<std::pair<std::string, std::string>, IdentityHash> seen;
    for (const Split& r : src.objects) {
        const auto owner = head(r.body).handle;
        if (!owner) continue;
        for (const Tag& t : r.body) {
            if (t.code >= 1000) break;
            if (t.code != 360) continue;
            std::string child = norm(t.str());
            if (!seen.emplace(*owner, child).second) continue;
            out[std::move(child)].push_back(*owner);
        }
    }
    return out;
}

std::vector<std::uint8_t> owned_xdicts(const Source& src) {
    std::vector<std::uint8_t> out(src.objects.size(), 0);
    for (std::size_t j = 0; j < out.size(); ++j) {
        const Head h = head(src.objects[j].body);
        if (!h.handle || !h.owner || src.object_at(*h.owner) != nullptr) continue;
        const auto x = src.owner_xdicts.find(*h.owner);
        if (x == src.owner_xdicts.end() || x->second != *h.handle) continue;
        // An entity of a kind the drawing does not model rebuilds nothing of
        // its dictionary (not even a dimension association), so its
        // dictionary is kept like any foreign object.
        const auto unknown = src.entity_unknown(*h.owner);
        out[j] = (unknown && !*unknown) || identity_of(src.ids, *h.owner) != nullptr;
    }
    return out;
}

std::vector<std::uint8_t> retained_objects(const Source& src, const std::vector<std::uint8_t>& owned) {
    const std::vector<Head> heads = heads_of(src);
    const Owners owners = hard_owners(src);
    const ExcludedChildren excluded = excluded_children(src, owned);
    Flags flags = Pass(src, heads, owners, owned, excluded, Flags(heads.size(), kUndecided)).run();
    const bool shared = std::ranges::any_of(owners, [](const auto& o) { return o.second.size() >= 2; });
    for (std::size_t i = 0; shared && i < MAX_EXTRA_PASSES; ++i) {
        Flags next = Pass(src, heads, owners, owned, excluded, flags).run();
        const bool settled = next == flags;
        flags = std::move(next);
        if (settled) break;
    }
    return std::vector<std::uint8_t>(flags.begin(), flags.end());
}

namespace {

// Drops the entries the drawing rebuilds from a modelled record's extension dictionary.
void drop_excluded_entries(std::vector<doc::RawTag>& tags) {
    std::vector<doc::RawTag> out;
    out.reserve(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code == 3 && is_excluded_entry(tags[i].value)) {
            if (i + 1 < tags.size() && (tags[i + 1].code == 350 || tags[i + 1].code == 360)) ++i;
            continue;
        }
        out.push_back(std::move(tags[i]));
    }
    tags = std::move(out);
}

}  // namespace

std::unordered_set<std::string> keep_objects(const Source& src, const std::vector<std::uint8_t>& retained,
                                             const std::vector<std::uint8_t>& owned, doc::Foreign& store) {
    std::unordered_set<std::string> kept;
    for (std::size_t i = 0; i < src.objects.size(); ++i) {
        if (!retained[i] || store.objects.size() >= MAX_KEPT_OBJECTS) continue;
        const Split& r = src.objects[i];
        const Head h = head(r.body);
        const auto handle = h.handle ? live_handle(*h.handle) : std::nullopt;
        if (!handle) continue;
        std::vector<doc::RawTag> tags;
        tags.reserve(r.body.size());
        for (const Tag& t : r.body) tags.push_back(raw(t));
        if (owned[i]) drop_excluded_entries(tags);
        if (h.owner == src.root) {
            if (const auto name = src.root_names.find(*h.handle); name != src.root_names.end())
                store.root_entries.emplace_back(name->second, *handle);
        }
        kept.insert(*h.handle);
        store.objects.push_back(doc::ForeignObject{r.kind, std::move(tags), *handle});
    }
    return kept;
}

}  // namespace quorvane::io::dxf_raw
