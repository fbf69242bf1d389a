// Entity storage: adding, finding, changing with copy on write, recording and
// removing entities. Every operation that hands an entity out for change drops
// its raw record first, so a changed entity is never written back from the bytes
// it was read from.
#include <algorithm>
#include <unordered_map>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

using RecorderMap = std::unordered_map<const CadDocument*, std::shared_ptr<EntityChangeRecorder>>;

RecorderMap& recorders() {
    thread_local RecorderMap map;
    return map;
}

EntityChangeRecorder* active_recorder(const CadDocument& doc) {
    auto& map = recorders();
    if (map.empty()) return nullptr;
    auto it = map.find(&doc);
    return it == map.end() ? nullptr : it->second.get();
}

bool belongs_to_no_block_record(const EntityType& e) {
    return e.get<Block>() || e.get<BlockEnd>() || e.get<AttributeEntity>();
}

}  // namespace

void EntityChangeRecorder::record(Handle h, std::shared_ptr<const EntityType> before) {
    std::lock_guard lock(mutex_);
    if (before_.contains(h)) return;
    order_.push_back(h);
    before_.emplace(h, std::move(before));
}

std::vector<std::pair<Handle, std::shared_ptr<const EntityType>>> EntityChangeRecorder::recorded() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<Handle, std::shared_ptr<const EntityType>>> out;
    for (Handle h : order_) out.emplace_back(h, before_.at(h));
    return out;
}

void CadDocument::register_change_recorder(const CadDocument& doc, std::shared_ptr<EntityChangeRecorder> r) {
    recorders()[&doc] = std::move(r);
}

void CadDocument::unregister_change_recorder(const CadDocument& doc) { recorders().erase(&doc); }

void CadDocument::record_entity_before(Handle h, std::shared_ptr<const EntityType> before) const {
    if (auto* r = active_recorder(*this)) r->record(h, std::move(before));
}

void CadDocument::record_all_entities() const {
    auto* r = active_recorder(*this);
    if (!r) return;
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const EntityPtr& e = entities_.at(i);
        r->record(e->handle(), e);
    }
}

void CadDocument::index_entity(Handle h, std::size_t position) { make_unique_value(entity_index_)[h.value] = position; }

void CadDocument::unindex_entity(Handle h) { make_unique_value(entity_index_).erase(h.value); }

void CadDocument::place_new_entity(EntityType& e) {
    EntityCommon& c = e.common_mut();
    if (c.owner_handle.is_null()) {
        if (c.in_paper_space() && !header.paper_space_block.is_null()) c.owner_handle = header.paper_space_block;
        else if (!header.model_space_block.is_null()) c.owner_handle = header.model_space_block;
    }
    if (belongs_to_no_block_record(e)) return;
    if (!c.owner_handle.is_null()) {
        for (std::size_t i = 0; i < block_records.size(); ++i) {
            auto& record = block_records.record_at(i);
            if (record.handle == c.owner_handle) {
                record.entities.push_back(c.handle);
                return;
            }
        }
    }
    if (auto* model = block_records.get_mut("*Model_Space")) {
        model->entities.push_back(c.handle);
        c.owner_handle = model->handle;
    }
}

Handle CadDocument::add_entity(EntityType e) {
    EntityCommon& c = e.common_mut();
    c.raw_record.reset();
    if (c.handle.is_null()) c.handle = allocate_handle();
    else raise_for(c.handle);
    Handle h = c.handle;
    record_entity_before(h, nullptr);
    place_new_entity(e);
    entities_.push_back(std::make_shared<EntityType>(std::move(e)));
    index_entity(h, entities_.size() - 1);
    return h;
}

Handle CadDocument::add_loaded_entity(EntityType e) {
    Handle h = e.handle();
    if (h.is_null()) {
        h = allocate_handle();
        e.set_handle(h);
    } else {
        raise_for(h);
    }
    entities_.push_back(std::make_shared<EntityType>(std::move(e)));
    index_entity(h, entities_.size() - 1);
    return h;
}

void CadDocument::add_loaded_entity_batch(std::vector<EntityPtr>& batch) {
    if (batch.empty()) return;
    // Handles given here start past every handle the batch brings, so a later
    // entity's own handle is never handed out a second time.
    std::uint64_t i = std::max(next_handle, header.handseed.value);
    for (const auto& e : batch)
        if (!e->handle().is_null()) i = std::max(i, e->handle().value + (e->handle().value == UINT64_MAX ? 0 : 1));
    i = std::max<std::uint64_t>(i, 1);
    for (auto& e : batch)
        if (e->handle().is_null()) make_unique_value(e).set_handle(Handle(i++));
    entities_.reserve_more(batch.size());
    auto& index = make_unique_value(entity_index_);
    index.reserve(index.size() + batch.size());
    for (auto& e : batch) {
        Handle h = e->handle();
        entities_.push_back(std::move(e));
        index[h.value] = entities_.size() - 1;
    }
    batch.clear();
    next_handle = i;
    header.handseed.value = std::max(header.handseed.value, i);
}

const EntityType* CadDocument::get_entity(Handle h) const {
    auto it = entity_index_->find(h.value);
    return it == entity_index_->end() ? nullptr : entities_.at(it->second).get();
}

EntityType* CadDocument::get_entity_mut(Handle h) {
    auto it = entity_index_->find(h.value);
    if (it == entity_index_->end()) return nullptr;
    EntityPtr& slot = entities_.slot_mut(it->second);
    record_entity_before(h, slot);
    EntityType& e = make_unique_value(slot);
    e.common_mut().raw_record.reset();
    return &e;
}

EntityPtr CadDocument::remove_entity_arc(Handle h) {
    auto it = entity_index_->find(h.value);
    if (it == entity_index_->end()) return nullptr;
    std::size_t position = it->second;
    record_entity_before(h, entities_.at(position));
    unindex_entity(h);
    EntityPtr removed = entities_.swap_remove(position);
    if (position < entities_.size()) index_entity(entities_.at(position)->handle(), position);
    return removed;
}

std::optional<EntityType> CadDocument::remove_entity(Handle h) {
    EntityPtr p = remove_entity_arc(h);
    if (!p) return std::nullopt;
    if (!is_shared(p)) return std::move(*p);
    return *p;
}

}  // namespace dravix
