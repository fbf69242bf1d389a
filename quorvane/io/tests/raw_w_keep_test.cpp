// Which kept objects are written again, by their chains of owners.
#include <gtest/gtest.h>

#include <functional>

#include "quorvane/io/dxf_raw/keep.hpp"
#include "quorvane/io/dxf_raw/merge_tables.hpp"
#include "raw_w_fixture.hpp"

namespace {

using namespace quorvane;
using namespace raw_w_test;
namespace dr = io::dxf_raw;

// Source root dictionary A; written root entries ACAD_GROUP; entity 30 written,
// unknown entity 40 re-inserted, unknown entity 41 not.
struct Keep {
    doc::Foreign store;
    dr::ClassNumbers numbers{{"MYCLASS", 500}};
    dr::TextSet referenced_roots{"A"};
    std::unordered_map<std::string, std::string> root_entry_names;
    dr::TextSet written_root_names{"ACAD_GROUP"};
    bool has_written_root = true;
    dr::TextSet attach;
    std::map<std::string, std::string> joined;
    dr::TextSet unknown{"40", "41"};
    dr::TextSet written{"30", "40"};

    void add(std::string type, std::uint64_t h, const std::string& tags) {
        store.objects.push_back({std::move(type), raw(tags), doc::Handle{h}});
    }

    dr::Decisions run(const dr::Decisions& previous = {}) {
        store.class_names = {"MYCLASS"};
        const auto owners = dr::object_owners(store);
        const auto hard = dr::hard_owners(store);
        std::unordered_map<std::string, const doc::ForeignObject*> by_handle;
        for (const auto& o : store.objects) by_handle.emplace(o.handle.hex(), &o);
        const dr::KeepInputs in{store,       numbers,        owners,        hard,     by_handle,
                                 referenced_roots, root_entry_names, written_root_names, has_written_root,
                                 attach,      joined,         unknown,       written};
        return dr::decide(in, previous);
    }
};

bool kept(const dr::Decisions& d, const std::string& h) {
    const auto found = d.find(h);
    return found != d.end() && found->second;
}

TEST(RawWKeep, ObjectsAreKeptByWhatTheyHangFrom) {
    struct Case {
        const char* name;
        std::function<void(Keep&)> fill;
        std::vector<std::pair<std::string, bool>> expect;
    };
    const Case cases[] = {
        {"a root entry the writer writes itself is dropped, another kept",
         [](Keep& k) {
             k.add("DICTIONARY", 0x50, "5 50\n330 A\n");
             k.add("DICTIONARY", 0x51, "5 51\n330 A\n");
             k.root_entry_names = {{"50", " acad_group"}, {"51", "MY_DATA"}};
         },
         {{"50", false}, {"51", true}}},
        {"without a written root dictionary no root entry is kept",
         [](Keep& k) {
             k.add("DICTIONARY", 0x51, "5 51\n330 A\n");
             k.root_entry_names = {{"51", "MY_DATA"}};
             k.has_written_root = false;
         },
         {{"51", false}}},
        {"an owner 0 falls back to the hard owners; a kept owner passes its decision on",
         [](Keep& k) {
             k.add("XRECORD", 0x52, "5 52\n330 0\n");
             k.add("XRECORD", 0x53, "5 53\n330 51\n");
             k.add("DICTIONARY", 0x51, "5 51\n330 A\n3 x\n360 52\n");
             k.root_entry_names = {{"51", "MY_DATA"}};
         },
         {{"52", true}, {"53", true}, {"51", true}}},
        {"two objects owning each other are dropped",
         [](Keep& k) {
             k.add("XRECORD", 0x54, "5 54\n330 55\n");
             k.add("XRECORD", 0x55, "5 55\n330 54\n");
         },
         {{"54", false}, {"55", false}}},
        {"extension dictionaries of written records are kept, other objects of entities dropped",
         [](Keep& k) {
             k.add("DICTIONARY", 0x56, "5 56\n330 30\n");
             k.add("DICTIONARY", 0x57, "5 57\n330 30\n");
             k.add("XRECORD", 0x58, "5 58\n330 30\n");
             k.attach = {"56"};
             k.joined = {{"57", "F0"}};
         },
         {{"56", true}, {"57", true}, {"58", false}}},
        {"objects of unknown entities are kept when the entity was written back",
         [](Keep& k) {
             k.add("XRECORD", 0x59, "5 59\n330 40\n");
             k.add("XRECORD", 0x5A, "5 5A\n330 41\n");
         },
         {{"59", true}, {"5A", false}}},
        {"proxies need a class number the written file has",
         [](Keep& k) {
             k.add("ACAD_PROXY_OBJECT", 0x60, "5 60\n330 40\n91 500\n");
             k.add("acad_proxy_object ", 0x61, "5 61\n330 40\n102 {ACAD_REACTORS\n91 500\n102 }\n");
             k.add("ACAD_PROXY_OBJECT", 0x62, "5 62\n330 40\n91 499\n");
             k.add("ACAD_PROXY_OBJECT", 0x63, "5 63\n330 40\n91 501\n");
         },
         {{"60", true}, {"61", false}, {"62", false}, {"63", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keep k;
        c.fill(k);
        const dr::Decisions d = k.run();
        for (const auto& [h, expect] : c.expect) EXPECT_EQ(kept(d, h), expect) << h;
    }
}

TEST(RawWKeep, LongChainsAreDroppedWhole) {
    Keep k;
    // 0x100 owned by 0x101 ... 0x140 owned by the written unknown entity 40: 65 objects.
    for (std::uint64_t h = 0x100; h <= 0x140; ++h) {
        const std::string owner = h == 0x140 ? "40" : doc::Handle{h + 1}.hex();
        k.add("XRECORD", h, "5 " + doc::Handle{h}.hex() + "\n330 " + owner + "\n");
    }
    const dr::Decisions d = k.run();
    EXPECT_FALSE(kept(d, "100"));
    EXPECT_FALSE(kept(d, "13F"));
    // Met again from a later start, the chain's tail is short enough.
    EXPECT_TRUE(kept(d, "140"));
}

TEST(RawWKeep, PreviousDecisionsCarryOnlyTheirTrues) {
    Keep k;
    k.add("XRECORD", 0x70, "5 70\n330 77\n");
    k.add("ACAD_PROXY_OBJECT", 0x71, "5 71\n330 40\n91 499\n");
    k.add("XRECORD", 0x72, "5 72\n330 40\n");
    const dr::Decisions d = k.run({{"70", true}, {"71", true}, {"72", false}});
    EXPECT_TRUE(kept(d, "70"));
    EXPECT_FALSE(kept(d, "71")) << "the proxy check overrides a carried-over true";
    EXPECT_TRUE(kept(d, "72")) << "a previous false is decided again";
}

}  // namespace
