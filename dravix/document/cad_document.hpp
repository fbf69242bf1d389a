// The codec's whole drawing: header, the ten symbol tables, application classes,
// entities, non-graphical objects and the stores that keep what the readers found
// but the model does not interpret. Every read starts from CadDocument::make(),
// a complete writable default drawing whose standard records and objects have
// fixed handles; readers then add or replace what the file holds.
//
// Handles are given out by one rule only, allocate_handle(): the larger of the
// allocator and the header's seed, after which both move one past it. Every
// creating operation of the codec goes through it.
//
// The maps here are ordered, so every walk over them is in ascending handle order
// and the same document always gives the same output.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dravix/classes/dxf_class.hpp"
#include "dravix/document/diagnostics.hpp"
#include "dravix/document/dwg_side_stores.hpp"
#include "dravix/document/entity_list.hpp"
#include "dravix/document/header_variables.hpp"
#include "dravix/objects/object_type.hpp"
#include "dravix/tables/records.hpp"
#include "dravix/tables/table.hpp"
#include "dravix/types/dxf_version.hpp"

namespace dravix {

struct SummaryInfo {
    std::string title, subject, author, keywords, comments, last_saved_by, revision_number, hyperlink_base;
    std::vector<std::pair<std::string, std::string>> custom_properties;
    bool operator==(const SummaryInfo&) const = default;
};

// A field definition kept for the DWG writers.
struct FieldDef {
    Handle handle{}, owner{};
    std::vector<Handle> handles;
    std::vector<std::uint8_t> data;
    bool operator==(const FieldDef&) const = default;
};

// DGN line-style records kept for the DWG writers.
struct DgnLsDefinition {
    Handle handle{}, owner{};
    std::vector<std::uint8_t> data;
    bool operator==(const DgnLsDefinition&) const = default;
};
struct DgnLsComponent {
    Handle handle{}, owner{};
    std::vector<std::uint8_t> data;
    bool operator==(const DgnLsComponent&) const = default;
};

struct PreviewImage {
    std::vector<std::uint8_t> bytes;
    std::uint8_t kind = 0;
    bool operator==(const PreviewImage&) const = default;
};

// Records the state of each entity before its first change, for one document on
// the threads that register it. Shared between threads behind its mutex.
class EntityChangeRecorder {
public:
    void record(Handle h, std::shared_ptr<const EntityType> before);
    // Handles in the order of their first recording, with their prior states
    // (null: the entity did not exist before).
    std::vector<std::pair<Handle, std::shared_ptr<const EntityType>>> recorded() const;

private:
    mutable std::mutex mutex_;
    std::vector<Handle> order_;
    std::map<Handle, std::shared_ptr<const EntityType>> before_;
};

class CadDocument {
public:
    // The default drawing with its standard records, objects and classes.
    static CadDocument make();

    CadDocument(const CadDocument&) = default;
    CadDocument(CadDocument&&) noexcept = default;
    CadDocument& operator=(const CadDocument&) = default;
    CadDocument& operator=(CadDocument&&) noexcept = default;

    HeaderVariables header;
    Table<Layer> layers;
    Table<LineType> line_types;
    Table<TextStyle> text_styles;
    Table<BlockRecord> block_records;
    Table<DimStyle> dim_styles;
    Table<AppId> app_ids;
    Table<View> views;
    Table<VPort> vports;
    Table<Ucs> ucss;
    Table<VxTableRecord> vx_table;
    DwgSideStores side;  // what only the DWG reading and writing side interprets
    DxfClassCollection classes;
    NotificationCollection notifications;
    std::map<Handle, ObjectType> objects;
    std::map<Handle, BlockVisibilityParameter> visibility_parameters;
    std::map<Handle, FieldDef> field_definitions;
    SummaryInfo summary_info;
    std::map<Handle, DgnLsDefinition> dgn_linestyle_definitions;
    std::map<Handle, DgnLsComponent> dgn_linestyle_components;
    std::map<Handle, std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>>> field_data_chunks;
    std::map<Handle, ExtendedData> object_extended_data;
    std::map<Handle, Handle> extension_dictionaries;
    std::map<Handle, std::vector<Handle>> reactors;
    std::map<Handle, std::vector<Handle>> block_entity_order;
    std::optional<PreviewImage> preview_image;
    std::vector<Handle> pending_acds_entities;
    std::shared_ptr<const std::vector<std::uint8_t>> acds_data_bytes;
    std::map<std::uint64_t, std::pair<std::uint16_t, std::shared_ptr<const RawRecord>>> raw_entity_records;
    std::vector<AcdsBlobFingerprint> acds_blob_fingerprints;
    std::uint64_t next_handle = 16;
    DxfVersion version = DxfVersion::AC1032;
    std::optional<DxfVersion> source_version;
    std::uint8_t maintenance_version = 0;

    // ---- Handles.
    Handle allocate_handle();
    // n consecutive handles; the first is returned.
    Handle allocate_handles(std::uint64_t n);
    // Raises the allocator past a handle that arrives from a file.
    void raise_for(Handle h);
    void synchronize_handle_allocator();
    void assign_table_entry_handles();

    // ---- Entities.
    const EntityList& entities() const { return entities_; }
    Handle add_entity(EntityType e);
    Handle add_loaded_entity(EntityType e);
    void add_loaded_entity_batch(std::vector<EntityPtr>& batch);
    const EntityType* get_entity(Handle h) const;
    bool contains_entity(Handle h) const { return get_entity(h) != nullptr; }
    EntityType* get_entity_mut(Handle h);
    // Calls f on every entity in list order for change: each is made private to
    // this document and loses its raw record.
    template <class F>
    void entities_mut(F&& f) {
        record_all_entities();
        for (std::size_t i = 0; i < entities_.size(); ++i) {
            EntityType& e = make_unique_value(entities_.slot_mut(i));
            e.common_mut().raw_record.reset();
            f(e);
        }
    }
    // As entities_mut, but the raw records stay: for finishing passes that change
    // nothing the DWG form of an entity holds.
    template <class F>
    void entities_mut_keeping_raw(F&& f) {
        record_all_entities();
        for (std::size_t i = 0; i < entities_.size(); ++i) f(make_unique_value(entities_.slot_mut(i)));
    }
    EntityPtr remove_entity_arc(Handle h);
    std::optional<EntityType> remove_entity(Handle h);
    void record_entity_before(Handle h, std::shared_ptr<const EntityType> before) const;

    // ---- Objects, ownership and extension dictionaries.
    const ObjectType* object(Handle h) const;
    ObjectType* object_mut(Handle h);
    std::optional<Handle> object_owner(Handle h) const;
    bool owner_chain_reaches(Handle start, Handle target) const;
    std::optional<Handle> extension_dictionary_handle(Handle owner) const;
    Handle ensure_extension_dictionary(Handle owner);
    const XRecord* xrecord(Handle owner, std::string_view name) const;
    Handle ensure_xrecord(Handle owner, std::string_view name);

    // ---- Solid history. An entity's history is found through its history handle.
    std::optional<SolidHistoryGraph> solid_history_graph(Handle entity) const;
    // From the first operation to the active one; none when the chain is broken,
    // ambiguous or cyclic.
    std::optional<std::vector<SolidHistoryOperation>> solid_history_operations(Handle entity) const;
    const SolidHistoryOperation* solid_history_node_operation(Handle object) const;
    std::optional<Handle> solid_history_evaluation_graph(Handle history) const;
    std::optional<Handle> solid_history_active_node(const std::vector<Handle>& nodes, std::int32_t active) const;
    // Builds the evaluation graph of an older history that has none.
    std::optional<SolidHistoryGraph> ensure_solid_history_evaluation_graph(Handle entity);
    // Entities, in list order, whose history has no evaluation graph.
    std::vector<Handle> legacy_solid_history_entities() const;

    // ---- Finishing passes and repairs after a read.
    void resolve_xrecord_names();
    void resolve_xrecord_backed_properties();
    void resolve_book_colors();
    // Makes a document read from DXF fit for a DWG write: handles for every record,
    // colliding handles separated, references to moved objects rewritten, owners
    // and spaces set. Gives one diagnostic per duplicate handle it had to split.
    std::vector<ReadDiagnostic> resolve_references();
    void ensure_model_layout();
    bool has_stale_table_keys() const;
    bool has_null_table_entries() const;
    // Re-keys renamed records in all ten tables and carries the renames of
    // layers, line types and text styles over; gives the number re-keyed.
    std::size_t resync_table_keys();
    void apply_table_renames(const std::vector<std::pair<std::string, std::string>>& layer_renames,
                             const std::vector<std::pair<std::string, std::string>>& line_type_renames,
                             const std::vector<std::pair<std::string, std::string>>& text_style_renames);

    // Recorders registered for this document on the calling thread.
    static void register_change_recorder(const CadDocument& doc, std::shared_ptr<EntityChangeRecorder> r);
    static void unregister_change_recorder(const CadDocument& doc);

private:
    CadDocument() = default;
    void index_entity(Handle h, std::size_t position);
    void unindex_entity(Handle h);
    void place_new_entity(EntityType& e);
    void record_all_entities() const;
    void move_acad_application_first();
    void assign_entity_owners_and_spaces();
    void fill_image_file_names();
    void split_duplicate_handles(std::vector<ReadDiagnostic>& diagnostics);
    void remap_moved_objects(const std::map<std::uint64_t, Handle>& moves);
    Handle smallest_free_handle() const;

    EntityList entities_;
    // Shared between copies until one side adds or removes an entity.
    std::shared_ptr<std::unordered_map<std::uint64_t, std::size_t>> entity_index_ =
        std::make_shared<std::unordered_map<std::uint64_t, std::size_t>>();
};

// The five extended-data values that store a block record's insertion units.
std::vector<XDataValue> design_center_units_values(std::int16_t units);

}  // namespace dravix
