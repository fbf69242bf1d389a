#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "dravix/io/loft_parameters/loft_parameters.hpp"
#include "dravix/io/loft_surface_curves/loft_references.hpp"
#include "dravix/io/read/read_outcome.hpp"
#include "dravix/io/surface_history/surface_history.hpp"

namespace dravix {
namespace {

constexpr Handle LOFT_NODE{0x900};

SolidHistoryLoftParameters sample_parameters() {
    SolidHistoryLoftParameters p;
    p.integer1 = 3;
    p.reals1to4 = {-1.0, 2.0, 3.0, 4.0};
    p.integer2 = 0;
    p.real5 = 0.25;
    p.flags = {true, false, true, false};
    p.values = {1, 2, 100000};
    return p;
}

CadDocument doc_with_loft_node(std::optional<SolidHistoryLoftParameters> p) {
    auto doc = CadDocument::make();
    auto node = DynamicBlockObject::make("ACSH_LOFT_CLASS", "AcDbShLoft");
    node.handle = LOFT_NODE;
    SolidHistoryOperation op;
    op.kind = SolidHistoryOperation::LOFT_KIND;
    op.loft_parameters = std::move(p);
    node.data = op;
    doc.objects[LOFT_NODE] = node;
    return doc;
}

const SolidHistoryOperation& loft_op(const CadDocument& doc) {
    return std::get<SolidHistoryOperation>(doc.object(LOFT_NODE)->get<DynamicBlockObject>()->data);
}

TEST(LoftParameters, NothingToStoreGivesTheSameDocument) {
    const auto doc = CadDocument::make();
    const auto p = loft_parameters::prepared(doc);
    EXPECT_FALSE(p.is_copy());
    EXPECT_EQ(&p.document(), &doc);
}

TEST(LoftParameters, StoredInACopyRestoredAndStoredAgainUnderTheSameHandles) {
    const auto source = doc_with_loft_node(sample_parameters());
    const auto before = source.objects;
    const auto first = loft_parameters::prepared(source);
    ASSERT_TRUE(first.is_copy());
    EXPECT_EQ(source.objects, before);
    const auto& written = first.document();
    const auto dict = *written.object(LOFT_NODE)->get<DynamicBlockObject>()->extension_dictionary;
    const auto record = written.object(dict)->get<Dictionary>()->get(loft_parameters::OPTIONS_RECORD).value();
    const auto& entries = written.object(record)->get<XRecord>()->entries;
    EXPECT_EQ(entries[10], (XRecordEntry{290, true}));
    EXPECT_EQ(entries[11], (XRecordEntry{291, true}));  // flag 3
    EXPECT_EQ(entries[13], (XRecordEntry{293, false}));  // flag 2

    // Read back: the node's options come from the record, replacing what it had.
    CadDocument read = written;
    std::get<SolidHistoryOperation>(read.object_mut(LOFT_NODE)->get<DynamicBlockObject>()->data).loft_parameters.reset();
    auto outcome = ReadOutcome::make(std::move(read), ReadStats{});
    EXPECT_EQ(loft_op(outcome.document).loft_parameters, sample_parameters());

    const auto again = loft_parameters::prepared(outcome.document);
    ASSERT_TRUE(again.is_copy());
    const auto dict2 = *again.document().object(LOFT_NODE)->get<DynamicBlockObject>()->extension_dictionary;
    EXPECT_EQ(dict2, dict);
    EXPECT_EQ(again.document().object(dict2)->get<Dictionary>()->get(loft_parameters::OPTIONS_RECORD), record);
}

TEST(LoftParameters, ANodeThatLostItsOptionsLosesItsRecord) {
    const auto stored = loft_parameters::prepared(doc_with_loft_node(sample_parameters()));
    CadDocument doc = stored.document();
    std::get<SolidHistoryOperation>(doc.object_mut(LOFT_NODE)->get<DynamicBlockObject>()->data).loft_parameters.reset();
    const auto dict = *doc.object(LOFT_NODE)->get<DynamicBlockObject>()->extension_dictionary;
    const auto record = doc.object(dict)->get<Dictionary>()->get(loft_parameters::OPTIONS_RECORD).value();
    const auto cleaned = loft_parameters::prepared(doc);
    ASSERT_TRUE(cleaned.is_copy());
    EXPECT_FALSE(cleaned.document().object(dict)->get<Dictionary>()->get(loft_parameters::OPTIONS_RECORD));
    EXPECT_FALSE(cleaned.document().object(record));
}

TEST(LoftParameters, EmbeddedEntityThatDoesNotEncodeIsLeftOut) {
    auto p = sample_parameters();
    p.embedded_entity = EmbeddedEntity{Line{}};
    const auto entries = loft_parameters::encode(p);
    for (const auto& e : entries) EXPECT_TRUE(e.code != 92 && e.code != 93 && e.code != 310) << e.code;
    auto back = loft_parameters::decode(entries);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->embedded_entity);
}

TEST(LoftParameters, DecodeChecksEveryField) {
    const auto good = loft_parameters::encode(sample_parameters());
    ASSERT_EQ(loft_parameters::decode(good), sample_parameters());
    using Edit = std::function<void(std::vector<XRecordEntry>&)>;
    auto set = [](std::int32_t code, XRecordEntry::Value v) -> Edit {
        return [=](std::vector<XRecordEntry>& es) {
            for (auto& e : es)
                if (e.code == code) e.value = v;
        };
    };
    auto drop = [](std::int32_t code) -> Edit {
        return [=](std::vector<XRecordEntry>& es) { std::erase_if(es, [&](auto& e) { return e.code == code; }); };
    };
    auto add = [](std::vector<XRecordEntry> more) -> Edit {
        return [=](std::vector<XRecordEntry>& es) { es.insert(es.end(), more.begin(), more.end()); };
    };
    const struct {
        const char* what;
        Edit edit;
        bool readable;
    } cases[] = {
        {"format 2", set(90, std::int32_t{2}), false},
        {"integer 1 of 7", set(70, std::int16_t{7}), false},
        {"integer 2 of 2", set(71, std::int16_t{2}), false},
        {"negative real 3", set(42, -1.0), false},
        {"infinite real 1", set(40, std::numeric_limits<double>::infinity()), false},
        {"negative real 1", set(40, -5.0), true},
        {"no flag 1", drop(290), false},
        {"flag as 16-bit 1", set(290, std::int16_t{1}), true},
        {"flag as 16-bit 2", set(290, std::int16_t{2}), false},
        {"value 0", add({{91, std::int32_t{0}}}), false},
        {"value 100001", add({{91, std::int32_t{100001}}}), false},
        {"92 without 93", add({{92, std::int32_t{19}}}), false},
        {"93 of 0", add({{92, std::int32_t{19}}, {93, std::int32_t{0}}}), false},
        {"93 past the limit", add({{92, std::int32_t{19}}, {93, std::int32_t{67108865}}}), false},
        {"bytes short of 93", add({{92, std::int32_t{19}}, {93, std::int32_t{16}}, {310, std::vector<std::uint8_t>{1}}}),
         false},
    };
    for (const auto& c : cases) {
        auto entries = good;
        c.edit(entries);
        EXPECT_EQ(loft_parameters::decode(entries).has_value(), c.readable) << c.what;
    }

    // Absent optional fields take their defaults.
    auto minimal = good;
    drop(44)(minimal);
    drop(45)(minimal);
    drop(293)(minimal);
    const auto p = loft_parameters::decode(minimal);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->real5, 0.5);
    EXPECT_EQ(p->real6, 0.5);
    EXPECT_TRUE(p->flags[1]);

    // At most 100000 values.
    auto many = good;
    drop(91)(many);
    many.insert(many.end(), 100000, XRecordEntry{91, std::int32_t{7}});
    EXPECT_TRUE(loft_parameters::decode(many));
    many.push_back({91, std::int32_t{7}});
    EXPECT_FALSE(loft_parameters::decode(many));
}

// A lofted surface 0x31 whose inputs are the entities of the given handles.
CadDocument doc_with_surface(std::vector<EntityType> inputs) {
    auto doc = CadDocument::make();
    Surface s;
    s.kind = Surface::Lofted;
    doc.add_loaded_entity(EntityType(s));
    std::vector<Handle> handles;
    for (auto& e : inputs) handles.push_back(doc.add_entity(std::move(e)));
    auto* surface = doc.get_entity_mut(Handle(0x31))->get<Surface>();
    surface->cross_section_handles.assign(handles.begin(), handles.end() - 1);
    surface->path_handle = handles.back();
    return doc;
}

TEST(LoftReferences, HandlesAreStoredAndRestored) {
    const auto doc = doc_with_surface({EntityType(Line{}), EntityType(Arc{}), EntityType(Text{}), EntityType(Circle{})});
    const auto p = loft_parameters::prepared(doc);
    ASSERT_TRUE(p.is_copy());
    const auto& copy = p.document();
    const XRecord* x = copy.xrecord(Handle(0x31), loft_surface_curves::REFERENCES_RECORD);
    ASSERT_TRUE(x);
    ASSERT_EQ(x->entries.size(), 8u);
    EXPECT_EQ(x->entries[1], (XRecordEntry{91, std::int32_t{3}}));
    EXPECT_EQ(x->entries[3], (XRecordEntry{93, std::int32_t{1}}));
    const auto* s = copy.get_entity(Handle(0x31))->get<Surface>();
    EXPECT_TRUE(s->cross_sections.empty());  // the text does not embed
    ASSERT_TRUE(s->path);
    EXPECT_TRUE(std::holds_alternative<Circle>(s->path->entity));

    CadDocument read = copy;
    auto* back = read.get_entity_mut(Handle(0x31))->get<Surface>();
    const auto expected_sections = back->cross_section_handles;
    back->cross_section_handles.clear();
    back->path_handle.reset();
    loft_surface_curves::restore_references(read);
    EXPECT_EQ(read.get_entity(Handle(0x31))->get<Surface>()->cross_section_handles, expected_sections);
    EXPECT_EQ(read.get_entity(Handle(0x31))->get<Surface>()->path_handle, s->path_handle);

    // Counts that disagree with the handles are not restored.
    for (auto change : {std::pair{91, 2}, std::pair{93, 2}}) {
        CadDocument bad = read;
        auto* surface = bad.get_entity_mut(Handle(0x31))->get<Surface>();
        surface->cross_section_handles.clear();
        surface->path_handle.reset();
        const Handle rh = bad.ensure_xrecord(Handle(0x31), loft_surface_curves::REFERENCES_RECORD);
        for (auto& e : bad.object_mut(rh)->get<XRecord>()->entries)
            if (e.code == change.first) e.value = std::int32_t{change.second};
        loft_surface_curves::restore_references(bad);
        EXPECT_FALSE(bad.get_entity(Handle(0x31))->get<Surface>()->has_curve_handles()) << change.first;
    }
}

TEST(LoftReferences, CurvesResolvedIntoTheWritersCopy) {
    const auto doc = doc_with_surface({EntityType(Line{}), EntityType(Arc{}), EntityType(Ray{})});
    const auto p = loft_parameters::prepared(doc);
    const auto* s = p.document().get_entity(Handle(0x31))->get<Surface>();
    ASSERT_EQ(s->cross_sections.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Line>(s->cross_sections[0].entity));
    EXPECT_TRUE(std::holds_alternative<Arc>(s->cross_sections[1].entity));
    EXPECT_TRUE(doc.get_entity(Handle(0x31))->get<Surface>()->cross_sections.empty());
}

TEST(SurfaceHistory, OnlyTheSurfacesOwnHistoryIsKept) {
    auto doc = CadDocument::make();
    for (int i = 0; i < 2; ++i) {
        Surface s;
        s.history = Handle(0x900);
        doc.add_loaded_entity(EntityType(s));  // 0x31 and 0x32
    }
    auto h = DynamicBlockObject::make("ACSH_HISTORY_CLASS", "AcDbShHistory");
    h.handle = Handle(0x900);
    h.owner = Handle(0x31);
    h.data = SolidHistory{};
    doc.objects[h.handle] = h;
    EXPECT_EQ(surface_history::owned_history(doc, Handle(0x31), Handle(0x900)), Handle(0x900));
    EXPECT_FALSE(surface_history::owned_history(doc, Handle(0x32), Handle(0x900)));
    EXPECT_FALSE(surface_history::owned_history(doc, Handle(0x31), Handle(0)));

    const auto p = loft_parameters::prepared(doc);
    CadDocument read = p.document();
    ASSERT_TRUE(read.xrecord(Handle(0x31), surface_history::RECORD_NAME));
    EXPECT_FALSE(read.xrecord(Handle(0x32), surface_history::RECORD_NAME));
    for (std::uint64_t e : {0x31, 0x32}) read.get_entity_mut(Handle(e))->get<Surface>()->history.reset();
    surface_history::restore(read);
    EXPECT_EQ(read.get_entity(Handle(0x31))->get<Surface>()->history, Handle(0x900));
    EXPECT_FALSE(read.get_entity(Handle(0x32))->get<Surface>()->history);

    // The history changes owner: the next write removes the stale record.
    read.object_mut(Handle(0x900))->set_owner(Handle(0x32));
    read.get_entity_mut(Handle(0x31))->get<Surface>()->history = Handle(0x900);
    const auto again = loft_parameters::prepared(read);
    EXPECT_FALSE(again.document().xrecord(Handle(0x31), surface_history::RECORD_NAME));
}

}  // namespace
}  // namespace dravix
