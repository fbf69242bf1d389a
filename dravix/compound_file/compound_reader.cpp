// Reading structured storage. Every walk is bounded (visited sets, table length
// plus one), so a hostile payload cannot make the reader loop, and any check that
// fails keeps the whole payload as preserved bytes.
#include <algorithm>
#include <cstring>
#include <set>

#include "dravix/compound_file/compound_file.hpp"
#include "dravix/types/code_page.hpp"
#include "dravix/types/text.hpp"

namespace dravix {
namespace {

constexpr std::uint32_t FREESECT = 0xFFFFFFFF, ENDOFCHAIN = 0xFFFFFFFE, NOSTREAM = 0xFFFFFFFF;
constexpr std::uint32_t CHAIN_END = 0xFFFFFFFC;  // this and above end a chain
constexpr std::uint8_t SIGNATURE[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t RECORD = 4096;
// Storages nested deeper than this are left out, so a hostile directory cannot
// exhaust the stack.
constexpr int MAX_DEPTH = 256;

std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint64_t u64(std::span<const std::uint8_t> b, std::size_t at) { return u32(b, at) | std::uint64_t(u32(b, at + 4)) << 32; }

template <std::size_t N>
std::array<std::uint8_t, N> bytes_at(std::span<const std::uint8_t> b, std::size_t at) {
    std::array<std::uint8_t, N> out{};
    std::memcpy(out.data(), b.data() + at, N);
    return out;
}

struct DirectoryEntry {
    CompoundEntryInfo info;
    std::uint64_t size = 0;
    std::uint32_t left = NOSTREAM, right = NOSTREAM, child = NOSTREAM, start = ENDOFCHAIN;
    std::uint8_t type = 0;
};

class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> file) : file_(file) {}

    bool build();
    std::optional<CompoundStorage> storage(std::uint32_t index, bool is_root, std::set<std::uint32_t>& visited,
                                           int depth = 0);
    std::size_t used_length() const;
    CompoundStreamContent stream_content(std::uint32_t c, std::optional<std::uint32_t> dir_index,
                                         const std::optional<VbaDirectoryStream>& dir,
                                         const std::vector<VbaModuleDescriptor>& modules) const;
    std::uint32_t root_index() const { return root_; }

private:
    // Sector n's bytes, or none when it is not wholly inside the file.
    std::optional<std::span<const std::uint8_t>> sector(std::uint32_t n) const {
        std::uint64_t at = (std::uint64_t(n) + 1) * sector_size_;
        if (at > file_.size() || file_.size() - at < sector_size_) return std::nullopt;
        return file_.subspan(static_cast<std::size_t>(at), sector_size_);
    }
    std::vector<std::uint8_t> read_chain(std::uint32_t start) const;
    std::vector<std::uint8_t> stream_data(std::uint64_t size, std::uint32_t start) const;
    bool read_difat(std::vector<std::uint32_t>& difat) const;
    std::vector<std::uint32_t> children(std::uint32_t child) const;

    std::span<const std::uint8_t> file_;
    std::size_t sector_size_ = 512, mini_size_ = 64;
    std::uint32_t cutoff_ = 4096;
    std::uint16_t major_ = 3;
    std::vector<std::uint32_t> fat_, mini_fat_;
    std::vector<std::uint8_t> mini_stream_;
    std::vector<DirectoryEntry> entries_;
    std::uint32_t root_ = 0;
};

bool Decoder::read_difat(std::vector<std::uint32_t>& difat) const {
    for (int i = 0; i < 109; ++i)
        if (std::uint32_t v = u32(file_, 76 + 4 * i); v < CHAIN_END) difat.push_back(v);
    std::uint64_t count = std::min<std::uint64_t>(u32(file_, 72), file_.size() / sector_size_);
    std::uint32_t next = u32(file_, 68);
    for (std::uint64_t k = 0; k < count && next < CHAIN_END; ++k) {
        auto s = sector(next);
        if (!s) return false;
        std::size_t per = sector_size_ / 4 - 1;
        for (std::size_t i = 0; i < per; ++i)
            if (std::uint32_t v = u32(*s, 4 * i); v != FREESECT) difat.push_back(v);
        next = u32(*s, 4 * per);
    }
    return true;
}

std::vector<std::uint8_t> Decoder::read_chain(std::uint32_t start) const {
    std::vector<std::uint8_t> out;
    std::set<std::uint32_t> visited;
    for (std::uint32_t n = start; n < CHAIN_END;) {
        if (!visited.insert(n).second) break;
        auto s = sector(n);
        if (!s) break;
        out.insert(out.end(), s->begin(), s->end());
        n = n < fat_.size() ? fat_[n] : ENDOFCHAIN;
        if (visited.size() >= fat_.size() + 1) break;
    }
    return out;
}

std::vector<std::uint8_t> Decoder::stream_data(std::uint64_t size, std::uint32_t start) const {
    if (size == 0) return {};
    if (size >= cutoff_) {
        auto out = read_chain(start);
        out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, out.size())));
        return out;
    }
    std::vector<std::uint8_t> out;
    std::set<std::uint32_t> visited;
    for (std::uint32_t n = start; n < CHAIN_END && out.size() < size;) {
        if (!visited.insert(n).second) break;
        std::uint64_t at = std::uint64_t(n) * mini_size_;
        if (at > mini_stream_.size() || mini_stream_.size() - at < mini_size_) break;
        out.insert(out.end(), mini_stream_.begin() + static_cast<std::ptrdiff_t>(at),
                   mini_stream_.begin() + static_cast<std::ptrdiff_t>(at + mini_size_));
        n = n < mini_fat_.size() ? mini_fat_[n] : ENDOFCHAIN;
        if (visited.size() >= mini_fat_.size() + 1) break;
    }
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, out.size())));
    return out;
}

bool Decoder::build() {
    std::uint16_t shift = u16(file_, 30), mini_shift = u16(file_, 32);
    if (shift < 9 || shift > 12 || mini_shift < 6 || mini_shift >= shift) return false;
    sector_size_ = std::size_t{1} << shift;
    mini_size_ = std::size_t{1} << mini_shift;
    if (file_.size() < sector_size_) return false;
    major_ = u16(file_, 26);
    cutoff_ = u32(file_, 56);

    std::vector<std::uint32_t> difat;
    if (!read_difat(difat)) return false;
    std::size_t fat_sectors = std::min<std::size_t>(u32(file_, 44), difat.size());
    for (std::size_t i = 0; i < fat_sectors; ++i) {
        auto s = sector(difat[i]);
        if (!s) return false;
        for (std::size_t k = 0; k < sector_size_ / 4; ++k) fat_.push_back(u32(*s, 4 * k));
    }
    if (fat_.empty()) return false;

    auto dir = read_chain(u32(file_, 48));
    for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) {
        std::span<const std::uint8_t> e(dir.data() + at, 128);
        DirectoryEntry d;
        std::uint16_t len = u16(e, 64);
        if (len >= 2 && len <= 64) d.info.name = decode_utf16le(e.first(static_cast<std::size_t>(len / 2 - 1) * 2));
        d.type = e[66];
        d.left = u32(e, 68), d.right = u32(e, 72), d.child = u32(e, 76);
        d.info.clsid = bytes_at<16>(e, 80);
        d.info.state_bits = u32(e, 96);
        d.info.created = bytes_at<8>(e, 100);
        d.info.modified = bytes_at<8>(e, 108);
        d.start = u32(e, 116);
        d.size = major_ < 4 ? u32(e, 120) : u64(e, 120);
        entries_.push_back(std::move(d));
    }
    auto mini = read_chain(u32(file_, 60));
    std::size_t mini_entries = std::min<std::uint64_t>(mini.size() / 4, std::uint64_t(u32(file_, 64)) * (sector_size_ / 4));
    for (std::size_t i = 0; i < mini_entries; ++i) mini_fat_.push_back(u32(mini, 4 * i));

    auto root = std::find_if(entries_.begin(), entries_.end(), [](const auto& d) { return d.type == 5; });
    if (root == entries_.end()) return false;
    root_ = static_cast<std::uint32_t>(root - entries_.begin());
    mini_stream_ = read_chain(root->start);
    mini_stream_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(root->size, mini_stream_.size())));
    return true;
}

// In-order walk of a sibling tree, cut at loops and out-of-range links.
std::vector<std::uint32_t> Decoder::children(std::uint32_t child) const {
    std::vector<std::uint32_t> out;
    std::set<std::uint32_t> visited;
    std::vector<std::uint32_t> stack;
    std::uint32_t node = child;
    while (true) {
        while (node != NOSTREAM && node < entries_.size() && visited.insert(node).second) {
            stack.push_back(node);
            node = entries_[node].left;
        }
        if (stack.empty()) break;
        node = stack.back();
        stack.pop_back();
        out.push_back(node);
        node = entries_[node].right;
    }
    return out;
}

std::optional<CompoundStorage> Decoder::storage(std::uint32_t index, bool is_root, std::set<std::uint32_t>& visited,
                                                int depth) {
    if (depth > MAX_DEPTH || index >= entries_.size() || !visited.insert(index).second) return std::nullopt;
    CompoundStorage s;
    s.info = entries_[index].info;
    if (is_root && s.info.name.empty()) s.info.name = "Root Entry";
    auto kids = children(entries_[index].child);
    // A "VBA" storage: its "dir" stream names the module streams and their offsets.
    std::optional<std::uint32_t> dir_index;
    std::optional<VbaDirectoryStream> dir;
    std::vector<VbaModuleDescriptor> modules;
    if (ascii_iequal(s.info.name, "VBA")) {
        auto it = std::find_if(kids.begin(), kids.end(), [&](std::uint32_t c) {
            return entries_[c].type == 2 && ascii_iequal(entries_[c].info.name, "dir");
        });
        if (it != kids.end()) {
            dir = VbaDirectoryStream::decode(stream_data(entries_[*it].size, entries_[*it].start));
            if (dir) dir_index = *it, modules = dir->module_descriptors();
        }
    }
    for (std::uint32_t c : kids) {
        const auto& d = entries_[c];
        if (d.type == 1) {
            if (auto child = storage(c, false, visited, depth + 1)) s.entries.push_back({std::move(*child)});
        } else if (d.type == 2) {
            s.entries.push_back({CompoundStream{d.info, stream_content(c, dir_index, dir, modules)}});
        }
    }
    return s;
}

CompoundStreamContent Decoder::stream_content(std::uint32_t c, std::optional<std::uint32_t> dir_index,
                                              const std::optional<VbaDirectoryStream>& dir,
                                              const std::vector<VbaModuleDescriptor>& modules) const {
    const auto& d = entries_[c];
    auto data = stream_data(d.size, d.start);
    if (dir_index == c) return {*dir};
    auto module = std::find_if(modules.begin(), modules.end(),
                               [&](const VbaModuleDescriptor& m) { return ascii_iequal(m.stream_name, d.info.name); });
    if (module != modules.end())
        if (auto m = VbaModuleStream::decode(data, module->text_offset, module->code_page)) return {std::move(*m)};
    return CompoundStreamContent::decode(d.info.name, data);
}

std::size_t Decoder::used_length() const {
    auto last = std::find_if(fat_.rbegin(), fat_.rend(), [](std::uint32_t v) { return v != FREESECT; });
    std::uint64_t sectors = last == fat_.rend() ? 1 : std::uint64_t(fat_.rend() - last) + 1;
    return static_cast<std::size_t>(std::min<std::uint64_t>(sectors * sector_size_, file_.size()));
}

StructuredStoragePayload whole(std::span<const std::uint8_t> bytes) {
    StructuredStoragePayload p;
    p.leading = BinaryRecord::split(bytes);
    return p;
}

}  // namespace

std::vector<BinaryRecord> BinaryRecord::split(std::span<const std::uint8_t> bytes) {
    std::vector<BinaryRecord> out;
    for (std::size_t at = 0, i = 0; at < bytes.size(); at += RECORD, ++i) {
        auto chunk = bytes.subspan(at, std::min(RECORD, bytes.size() - at));
        out.push_back({{chunk.begin(), chunk.end()}, static_cast<std::uint32_t>(i)});
    }
    return out;
}

std::vector<std::uint8_t> BinaryRecord::join(const std::vector<BinaryRecord>& records) {
    std::vector<const BinaryRecord*> ordered;
    for (const auto& r : records) ordered.push_back(&r);
    std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->record_index < b->record_index; });
    std::vector<std::uint8_t> out;
    for (const auto* r : ordered) out.insert(out.end(), r->data.begin(), r->data.end());
    return out;
}

CompoundStreamContent CompoundStreamContent::decode(std::string_view name, std::span<const std::uint8_t> data) {
    if (ascii_iequal(name, "dir"))
        if (auto dir = VbaDirectoryStream::decode(data)) return {std::move(*dir)};
    bool property_set = (!name.empty() && name[0] == '\x05') || (data.size() > 1 && data[0] == 0xFE && data[1] == 0xFF);
    if (property_set)
        if (auto set = CompoundPropertySetStream::decode(data)) return {std::move(*set)};
    return {BinaryRecord::split(data)};
}

std::vector<std::uint8_t> CompoundStreamContent::encode() const {
    return std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::vector<BinaryRecord>>) return BinaryRecord::join(v);
            else return v.encode();
        },
        value);
}

bool CompoundStorage::operator==(const CompoundStorage& o) const { return info == o.info && entries == o.entries; }

StructuredStoragePayload StructuredStoragePayload::decode(std::span<const std::uint8_t> bytes) {
    auto it = std::search(bytes.begin(), bytes.end(), std::begin(SIGNATURE), std::end(SIGNATURE));
    if (it == bytes.end()) return whole(bytes);
    std::size_t at = static_cast<std::size_t>(it - bytes.begin());
    auto file = bytes.subspan(at);
    if (file.size() < 512) return whole(bytes);
    Decoder d(file);
    if (!d.build()) return whole(bytes);
    std::set<std::uint32_t> visited;
    auto root = d.storage(d.root_index(), true, visited);
    if (!root) return whole(bytes);
    StructuredStoragePayload p;
    p.leading = BinaryRecord::split(bytes.first(at));
    p.trailing = BinaryRecord::split(file.subspan(d.used_length()));
    CompoundFile cf;
    cf.root = std::move(*root);
    cf.transaction_signature = u32(file, 52);
    cf.minor_version = u16(file, 24);
    cf.major_version = u16(file, 26);
    p.compound = std::move(cf);
    return p;
}

}  // namespace dravix
