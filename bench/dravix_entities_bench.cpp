// The codec document's copy-on-write entity list: copying a document of a
// million entities and changing one of them, beside copying every entity.
#include <benchmark/benchmark.h>

#include "dravix/document/cad_document.hpp"

namespace {

constexpr std::size_t COUNT = 1'000'000;

const dravix::CadDocument& big_document() {
    static const dravix::CadDocument doc = [] {
        auto d = dravix::CadDocument::make();
        std::vector<dravix::EntityPtr> batch;
        batch.reserve(COUNT);
        for (std::size_t i = 0; i < COUNT; ++i) {
            dravix::Line l;
            l.common.layer = "Walls";
            batch.push_back(std::make_shared<dravix::EntityType>(std::move(l)));
        }
        d.add_loaded_entity_batch(batch);
        return d;
    }();
    return doc;
}

void BM_CloneAndChangeOne(benchmark::State& state) {
    const auto& source = big_document();
    dravix::Handle target = source.entities().at(COUNT / 2)->handle();
    for (auto _ : state) {
        dravix::CadDocument copy = source;
        copy.get_entity_mut(target)->set_layer("Changed");
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CloneAndChangeOne)->Unit(benchmark::kMillisecond);

void BM_FullEntityCopy(benchmark::State& state) {
    const auto& source = big_document();
    for (auto _ : state) {
        std::vector<dravix::EntityType> copy;
        copy.reserve(COUNT);
        for (std::size_t i = 0; i < source.entities().size(); ++i) copy.push_back(*source.entities().at(i));
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_FullEntityCopy)->Unit(benchmark::kMillisecond);

}  // namespace
