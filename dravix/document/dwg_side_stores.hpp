// What a DWG read keeps beside the drawing model so that a DWG write can give
// back what the model does not interpret: the preserved record of each entity and
// object, and the side stores of the document. The DWG document builder fills
// them, the DWG writers read them, and nothing else gives them meaning; the
// document only owns them, copies them with itself, and lets reference
// resolution remap the handles they hold. This header is the contract between
// the reading and the writing side: a field here means exactly what its comment
// says, and a writer may rely on nothing more.
//
// Ordered maps keep every walk over these stores in ascending handle order, so
// that writing the same document twice gives the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dravix/objects/object_type.hpp"
#include "dravix/types/handle.hpp"

namespace dravix {

// One record exactly as the DWG object section held it, so that an unchanged
// entity or object can be written back without encoding it again.
//  - bytes: the record's data from its first bit after the size fields (the
//    object type code) through the end of its handle stream, without the
//    trailing CRC; the bits past `bit_size` in the last byte are zero.
//  - bit_size: the position, in bits from the start of `bytes`, where the
//    handle stream begins (the record's main data and string data lie before it).
//  - release: the DxfVersion value of the file it was read from; a writer may
//    reuse the bytes only when it writes that same release.
// A raw record is shared between copies of a document and never changed in
// place; any change to the record it belongs to drops it instead.
struct RawRecord {
    std::vector<std::uint8_t> bytes;
    std::uint64_t bit_size = 0;
    std::uint8_t release = 0;
    bool operator==(const RawRecord&) const = default;
};

// A fingerprint of one modeler-data blob: two 64-bit halves of a hash of its
// bytes (FNV-1a over the bytes, and over the bytes in reverse) and its size.
struct AcdsBlobFingerprint {
    std::uint64_t hash_forward = 0, hash_reverse = 0;
    std::uint64_t size = 0;
    bool operator==(const AcdsBlobFingerprint&) const = default;
};
AcdsBlobFingerprint fingerprint_acds_blob(const std::vector<std::uint8_t>& bytes);

// One section of the DWG file as read: its name and the size of its data.
struct DwgSectionInfo {
    std::string name;
    std::uint64_t size = 0;
    bool operator==(const DwgSectionInfo&) const = default;
};

// The unnamed members of the document, as one value.
struct DwgSideStores {
    // The handles of the file's object map in the order the map listed them; the
    // writer keeps that order for records it writes back.
    std::vector<std::uint64_t> object_map_order;

    // record handle -> owner handle as the file gave it, where the model's owner
    // was repaired to another value. Remapped by reference resolution.
    std::map<std::uint64_t, std::uint64_t> owners_as_read;
    // entity handle -> next entity handle of the release 2000 and older entity
    // chains (the "next entity" link of each record). Remapped by reference
    // resolution.
    std::map<std::uint64_t, std::uint64_t> next_entity_links;

    // The text of the "AcDb:AppInfo" section as read.
    std::optional<std::string> app_info;
    // The header section's data as read (the release-12 writer among others
    // takes header values the model does not hold from it).
    std::optional<std::vector<std::uint8_t>> header_section_bytes;
    // handle -> the record's byte offset in the file as read, and handle -> the
    // record's size in bytes; release-12 records use their entity offsets.
    std::map<std::uint64_t, std::uint64_t> record_offsets;
    std::map<std::uint64_t, std::uint64_t> record_sizes;
    // Objects the builder decoded but the model keeps out of `objects` (their
    // data lives in a modelled store); the DWG object writer writes them back.
    std::map<Handle, ObjectType> writer_only_objects;
    // handle -> the DWG object type code the record was read under.
    std::map<std::uint64_t, std::uint64_t> object_type_codes;
    // Handles of records the object writer must encode afresh even when it
    // writes the release the file was read from (their raw record is stale).
    std::set<std::uint64_t> must_reencode;
    // handle -> handles of the record's handle stream that the model does not
    // keep, in stream order.
    std::map<std::uint64_t, std::vector<std::uint64_t>> extra_handles;
    // The file's sections in the order the file stored them.
    std::vector<DwgSectionInfo> sections;

    bool operator==(const DwgSideStores&) const = default;
};

}  // namespace dravix
