#include "ostrel/font_catalog/embedding.hpp"

#include <hb.h>

#include <memory>

namespace ostrel::font_catalog::embedding {

namespace {

struct BlobDeleter {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct FaceDeleter {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobDeleter>;
using Face = std::unique_ptr<hb_face_t, FaceDeleter>;

Blob table(hb_face_t* face, const char (&tag)[5]) {
    return Blob(hb_face_reference_table(face, hb_tag_from_string(tag, 4)));
}

}  // namespace

Permission subset_embedding(std::span<const std::byte> font, std::uint32_t face_index) {
    if (font.empty() || font.size() > 0xFFFFFFFFu) return Permission::Unusable;
    Blob blob(hb_blob_create(reinterpret_cast<const char*>(font.data()), static_cast<unsigned>(font.size()),
                             HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    if (face_index >= hb_face_count(blob.get())) return Permission::Unusable;
    Face face(hb_face_create(blob.get(), face_index));
    for (const char* tag : {"glyf", "loca", "head"}) {
        Blob t(hb_face_reference_table(face.get(), hb_tag_from_string(tag, 4)));
        if (hb_blob_get_length(t.get()) == 0) return Permission::Unusable;
    }
    Blob os2 = table(face.get(), "OS/2");
    unsigned len = 0;
    const char* data = hb_blob_get_data(os2.get(), &len);
    if (data == nullptr || len < 10) return Permission::Allowed;
    const unsigned fs_type = (static_cast<unsigned char>(data[8]) << 8) | static_cast<unsigned char>(data[9]);
    if (fs_type & 0x0200) return Permission::BitmapOnly;
    if ((fs_type & 0x000F) == 2) return Permission::RestrictedLicense;
    if (fs_type & 0x0100) return Permission::NoSubsetting;
    return Permission::Allowed;
}

}  // namespace ostrel::font_catalog::embedding
