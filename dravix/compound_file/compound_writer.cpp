// Writing structured storage: version 3, 512-byte sectors, 64-byte mini sectors,
// a fixed mini-stream cutoff of 4096, directory entries depth first with balanced
// sibling trees, and sectors in a fixed order, so the same payload always gives
// the same bytes.
#include <algorithm>
#include <cstring>

#include "dravix/compound_file/compound_file.hpp"
#include "dravix/compound_file/utf16.hpp"
#include "dravix/tables/table_key.hpp"

namespace dravix {
namespace {

constexpr std::uint32_t FREESECT = 0xFFFFFFFF, ENDOFCHAIN = 0xFFFFFFFE, FATSECT = 0xFFFFFFFD, DIFSECT = 0xFFFFFFFC;
constexpr std::uint32_t NOSTREAM = 0xFFFFFFFF;
constexpr std::size_t SECTOR = 512, MINI = 64, CUTOFF = 4096, PER_SECTOR = SECTOR / 4;

void put16(std::uint8_t* p, std::uint16_t v) { p[0] = static_cast<std::uint8_t>(v), p[1] = static_cast<std::uint8_t>(v >> 8); }
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put64(std::uint8_t* p, std::uint64_t v) {
    put32(p, static_cast<std::uint32_t>(v));
    put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

struct FlatEntry {
    CompoundEntryInfo info;
    std::vector<std::uint8_t> data;
    std::uint64_t size = 0;
    std::uint32_t left = NOSTREAM, right = NOSTREAM, child = NOSTREAM, start = ENDOFCHAIN;
    std::uint8_t type = 2, color = 1;
};

class Encoder {
public:
    void add_storage(const CompoundStorage& s, bool is_root);
    std::vector<std::uint8_t> encode(const CompoundFile& file);

private:
    std::uint32_t allocate_chain(const std::vector<std::uint8_t>& bytes);
    std::uint32_t build_tree(const std::vector<std::size_t>& sorted, std::size_t from, std::size_t n, int depth,
                             std::vector<int>& depths);

    std::vector<FlatEntry> flat_;
    std::vector<std::vector<std::uint8_t>> sectors_;
    std::vector<std::uint32_t> fat_;
};

// Name order of siblings: UTF-16 length first, then the upper-cased UTF-8 bytes.
bool name_before(const std::string& a, const std::string& b) {
    auto la = utf8_to_utf16(a).size(), lb = utf8_to_utf16(b).size();
    if (la != lb) return la < lb;
    return table_key(a) < table_key(b);
}

void Encoder::add_storage(const CompoundStorage& s, bool is_root) {
    std::size_t self = flat_.size();
    flat_.push_back({s.info, {}, 0, NOSTREAM, NOSTREAM, NOSTREAM, ENDOFCHAIN, std::uint8_t(is_root ? 5 : 1), 1});
    std::vector<std::size_t> children;
    for (const auto& e : s.entries) {
        children.push_back(flat_.size());
        if (const auto* child = std::get_if<CompoundStorage>(&e.value)) {
            add_storage(*child, false);
        } else {
            const auto& stream = std::get<CompoundStream>(e.value);
            flat_.push_back({stream.info, stream.content.encode()});
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [&](std::size_t a, std::size_t b) { return name_before(flat_[a].info.name, flat_[b].info.name); });
    std::vector<int> depths(children.size(), 0);
    flat_[self].child = build_tree(children, 0, children.size(), 0, depths);
    int deepest = depths.empty() ? 0 : *std::max_element(depths.begin(), depths.end());
    for (std::size_t i = 0; i < children.size(); ++i)
        flat_[children[i]].color = (depths[i] == deepest && deepest > 0) ? 0 : 1;
}

std::uint32_t Encoder::build_tree(const std::vector<std::size_t>& sorted, std::size_t from, std::size_t n, int depth,
                                  std::vector<int>& depths) {
    if (n == 0) return NOSTREAM;
    std::size_t mid = from + n / 2;
    depths[mid] = depth;
    auto& node = flat_[sorted[mid]];
    std::uint32_t left = build_tree(sorted, from, n / 2, depth + 1, depths);
    std::uint32_t right = build_tree(sorted, mid + 1, n - n / 2 - 1, depth + 1, depths);
    node.left = left;
    node.right = right;
    return static_cast<std::uint32_t>(sorted[mid]);
}

std::uint32_t Encoder::allocate_chain(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return ENDOFCHAIN;
    auto first = static_cast<std::uint32_t>(sectors_.size());
    for (std::size_t at = 0; at < bytes.size(); at += SECTOR) {
        std::vector<std::uint8_t> s(SECTOR, 0);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::min(SECTOR, bytes.size() - at), s.begin());
        sectors_.push_back(std::move(s));
        fat_.push_back(at + SECTOR < bytes.size() ? static_cast<std::uint32_t>(sectors_.size()) : ENDOFCHAIN);
    }
    return first;
}

std::vector<std::uint8_t> Encoder::encode(const CompoundFile& file) {
    add_storage(file.root, true);
    std::vector<std::uint8_t> mini_stream;
    std::vector<std::uint32_t> mini_fat;
    for (auto& e : flat_) {
        if (e.type != 2 || e.data.empty()) continue;
        e.size = e.data.size();
        if (e.data.size() >= CUTOFF) {
            e.start = allocate_chain(e.data);
            continue;
        }
        e.start = static_cast<std::uint32_t>(mini_fat.size());
        std::size_t count = (e.data.size() + MINI - 1) / MINI;
        mini_stream.insert(mini_stream.end(), e.data.begin(), e.data.end());
        mini_stream.resize(mini_stream.size() + (MINI - mini_stream.size() % MINI) % MINI, 0);
        for (std::size_t k = 0; k < count; ++k)
            mini_fat.push_back(k + 1 < count ? static_cast<std::uint32_t>(mini_fat.size() + 1) : ENDOFCHAIN);
    }
    flat_[0].start = allocate_chain(mini_stream);
    flat_[0].size = mini_stream.size();
    std::uint32_t mini_fat_start = ENDOFCHAIN, mini_fat_sectors = 0;
    if (!mini_fat.empty()) {
        mini_fat.resize((mini_fat.size() + PER_SECTOR - 1) / PER_SECTOR * PER_SECTOR, FREESECT);
        std::vector<std::uint8_t> bytes(mini_fat.size() * 4);
        for (std::size_t i = 0; i < mini_fat.size(); ++i) put32(&bytes[4 * i], mini_fat[i]);
        mini_fat_start = allocate_chain(bytes);
        mini_fat_sectors = static_cast<std::uint32_t>(bytes.size() / SECTOR);
    }
    std::vector<std::uint8_t> dir(((flat_.size() + 3) / 4) * 4 * 128, 0);
    for (std::size_t i = 0; i < flat_.size(); ++i) {
        const auto& e = flat_[i];
        std::uint8_t* p = &dir[i * 128];
        auto units = utf8_to_utf16(e.info.name);
        units.resize(std::min<std::size_t>(units.size(), 31));
        for (std::size_t k = 0; k < units.size(); ++k) put16(p + 2 * k, units[k]);
        put16(p + 64, static_cast<std::uint16_t>(2 * (units.size() + 1)));
        p[66] = e.type, p[67] = e.color;
        put32(p + 68, e.left), put32(p + 72, e.right), put32(p + 76, e.child);
        std::memcpy(p + 80, e.info.clsid.data(), 16);
        put32(p + 96, e.info.state_bits);
        std::memcpy(p + 100, e.info.created.data(), 8);
        std::memcpy(p + 108, e.info.modified.data(), 8);
        put32(p + 116, e.start);
        put64(p + 120, e.size);
    }
    std::uint32_t dir_start = allocate_chain(dir);

    std::size_t s = sectors_.size();
    auto div_up = [](std::size_t a, std::size_t b) { return (a + b - 1) / b; };
    std::size_t f = std::max<std::size_t>(1, div_up(s, PER_SECTOR));
    std::size_t d = div_up(f > 109 ? f - 109 : 0, PER_SECTOR - 1);
    for (;;) {
        std::size_t nf = std::max<std::size_t>(1, div_up(s + d + f, PER_SECTOR));
        std::size_t nd = div_up(nf > 109 ? nf - 109 : 0, PER_SECTOR - 1);
        if (nf == f && nd == d) break;
        f = nf, d = nd;
    }
    auto difat_first = static_cast<std::uint32_t>(sectors_.size());
    for (std::size_t i = 0; i < d; ++i) sectors_.emplace_back(SECTOR, 0), fat_.push_back(DIFSECT);
    auto fat_first = static_cast<std::uint32_t>(sectors_.size());
    for (std::size_t i = 0; i < f; ++i) sectors_.emplace_back(SECTOR, 0), fat_.push_back(FATSECT);
    fat_.resize(f * PER_SECTOR, FREESECT);
    for (std::size_t i = 0; i < fat_.size(); ++i) put32(&sectors_[fat_first + i / PER_SECTOR][4 * (i % PER_SECTOR)], fat_[i]);
    for (std::size_t m = 0; m < d; ++m) {
        auto& sec = sectors_[difat_first + m];
        for (std::size_t k = 0; k < PER_SECTOR - 1; ++k) {
            std::size_t fat_index = 109 + (PER_SECTOR - 1) * m + k;
            put32(&sec[4 * k], fat_index < f ? static_cast<std::uint32_t>(fat_first + fat_index) : FREESECT);
        }
        put32(&sec[SECTOR - 4], m + 1 < d ? static_cast<std::uint32_t>(difat_first + m + 1) : ENDOFCHAIN);
    }

    std::vector<std::uint8_t> out(SECTOR, 0);
    const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(out.data(), signature, 8);
    put16(&out[24], file.minor_version);
    put16(&out[26], 3);
    put16(&out[28], 0xFFFE);
    put16(&out[30], 9);
    put16(&out[32], 6);
    put32(&out[44], static_cast<std::uint32_t>(f));
    put32(&out[48], dir_start);
    put32(&out[52], file.transaction_signature);
    put32(&out[56], CUTOFF);
    put32(&out[60], mini_fat_start);
    put32(&out[64], mini_fat_sectors);
    put32(&out[68], d > 0 ? difat_first : ENDOFCHAIN);
    put32(&out[72], static_cast<std::uint32_t>(d));
    for (std::size_t i = 0; i < 109; ++i) put32(&out[76 + 4 * i], i < f ? static_cast<std::uint32_t>(fat_first + i) : FREESECT);
    for (const auto& sec : sectors_) out.insert(out.end(), sec.begin(), sec.end());
    return out;
}

}  // namespace

std::vector<std::uint8_t> CompoundFile::encode() const { return Encoder().encode(*this); }

std::vector<std::uint8_t> StructuredStoragePayload::encode() const {
    auto out = BinaryRecord::join(leading);
    if (compound) {
        auto file = compound->encode();
        out.insert(out.end(), file.begin(), file.end());
    }
    auto tail = BinaryRecord::join(trailing);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace dravix
