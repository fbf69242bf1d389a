// The per-document registry through which everything drawn becomes a numbered PDF
// object: object numbers, the content-hash cache that writes each equal object once,
// the collections written only when the document ends, the settings, the recorded
// conformance findings and the largest sizes written.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/color.hpp"
#include "ostrel/base/check.hpp"
#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/font_container.hpp"
#include "ostrel/varnic/hash.hpp"
#include "ostrel/varnic/icc.hpp"
#include "ostrel/varnic/link.hpp"
#include "ostrel/varnic/optional_content.hpp"
#include "ostrel/varnic/outline.hpp"
#include "ostrel/varnic/page_types.hpp"
#include "ostrel/varnic/tagging.hpp"
#include "ostrel/varnic/validation.hpp"

namespace ostrel::varnic {

enum class Trapped : std::uint8_t { True, False, Unknown };

// The printing condition a document is made for, with the CMYK profile that describes it.
struct OutputIntent {
    std::string identifier;
    std::optional<std::string> condition, registry_name, info;
    std::shared_ptr<const IccProfile> profile;  // four channels
};

struct SerializeSettings {
    std::optional<std::string> pdfx_version;
    std::optional<std::string> pdfx_conformance;
    bool pretty_print = false;
    bool compress_content_streams = true;
    bool no_device_cs = false;
    bool ascii_compatible = false;
    bool xmp_metadata = false;
    Validators validators;
    PdfVersion pdf_version = PdfVersion::Pdf17;
    bool enable_tagging = false;
    bool cmyk_page_group = false;
    // Stands in for device CMYK when device colour is forbidden; four channels.
    std::shared_ptr<const IccProfile> cmyk_print_profile;
    std::optional<OutputIntent> output_intent;
    std::optional<Trapped> trapped;

    bool has_print_info() const { return trapped || pdfx_version || pdfx_conformance; }
    void write_print_info(Chunk& info) const;
};

// A collection written only when the document ends; taking it twice is a bug.
template <class T>
class Global {
public:
    T& get() {
        OSTREL_CHECK(!taken_, "value was taken");
        return value_;
    }
    T take() {
        OSTREL_CHECK(!taken_, "value was already taken before");
        taken_ = true;
        return std::move(value_);
    }
    bool is_taken() const { return taken_; }

private:
    T value_{};
    bool taken_ = false;
};

struct GlobalObjects {
    Global<std::map<std::string, std::pair<Ref, XyzDestination>>> named_destinations;
    Global<std::vector<std::pair<Ref, XyzDestination>>> xyz_destinations;
    Global<std::vector<std::pair<Ref, InternalPage>>> pages;
    Global<std::optional<Outline>> outline;
    Global<std::map<std::string, Ref>> embedded_files;
    Global<FontMap> font_map;
    Global<std::optional<TagTree>> tag_tree;
    // One entry per struct-parent key: a page with its marked-content count, or an annotation.
    struct StructParent {
        bool page = true;
        std::size_t page_index = 0;
        std::uint32_t count = 0;        // page: marked-content identifiers used
        std::size_t annot_index = 0;  // annotation
    };
    Global<std::vector<StructParent>> struct_parents;
    void assert_all_taken() const;
};

class SerializeContext {
public:
    explicit SerializeContext(SerializeSettings settings);

    const SerializeSettings& settings() const { return *settings_; }
    std::shared_ptr<const SerializeSettings> shared_settings() const { return settings_; }

    Ref new_ref();
    Ref page_tree_ref() const { return 1; }
    std::int64_t next_number() const { return next_; }

    // The cache protocol: one object per distinct digest, written by `write` with the
    // number it is given on first registration.
    Ref register_cached(const Hash128& digest, const std::function<void(Ref)>& write);
    Ref register_xyz_destination(const XyzDestination& d);
    std::optional<Ref> register_named_destination(const std::string& name, const XyzDestination& d);
    Ref register_page(InternalPage page);
    // The object number of an embedded font; the font itself is written at finish.
    Ref register_font_identifier(const FontIdentifier& id);
    std::shared_ptr<FontContainer> register_font_container(const Font& f) { return globals.font_map.get().get(f); }

    void register_validation_error(ValidationError e);
    // Records a finding at the current location.
    void report(ValidationKind k) { register_validation_error(ValidationError::of(k, location)); }
    void check_validator_limits();
    const std::vector<std::pair<ValidationError, Validators>>& recorded_errors() const {
        return recorded_;
    }

    // Where the caller's current drawing call came from; 0 when unset.
    std::uint64_t location = 0;
    std::optional<std::uint64_t> mesh_error;
    OptionalContent optional_content;
    GlobalObjects globals;
    std::vector<PageInfo> page_list;
    std::set<Ref> transparency;
    std::map<std::string, RegularColor> colorant_fallbacks;
    Limits seen_limits;
    bool unfinished_page = false;
    std::size_t pages_started = 0;

private:
    std::shared_ptr<const SerializeSettings> settings_;
    std::int64_t next_ = 4;  // 1: page tree root; 2 and 3: structure namespaces
    std::unordered_map<Hash128, Ref, Hash128Hasher> digest_cache_;
    std::vector<std::pair<ValidationError, Validators>> recorded_;
};

// Per-kind tags that start every cache digest, so objects of different kinds never meet.
enum class CacheKind : std::uint64_t {
    ExtGState = 0x7661726e69630001, XyzDestination, XObject, Mask, TilingPattern,
    ShadingPattern, ShadingFunction, IccProfile, IccColorSpace, DeviceN, Separation, Image,
    FontIdentifier
};
StableHasher cache_hasher(CacheKind k);

}  // namespace ostrel::varnic
