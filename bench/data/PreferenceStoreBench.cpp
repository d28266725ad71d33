// Cost of one committed preference write and of one read, on the SQLite store.
#include <benchmark/benchmark.h>

#include "engine/data/PreferenceStoreFactory.h"
#include "support/TempDir.h"

static void BM_PreferenceStoreSetString(benchmark::State& state) {
    testsupport::TempDir dir;
    auto store = engine::OpenPreferenceStore(dir.Path());
    int i = 0;
    for (auto _ : state) store->SetString("PlayerData", "{\"currentStage\":" + std::to_string(++i) + ",\"numberOfCoins\":0}");
}
BENCHMARK(BM_PreferenceStoreSetString);

static void BM_PreferenceStoreGetString(benchmark::State& state) {
    testsupport::TempDir dir;
    auto store = engine::OpenPreferenceStore(dir.Path());
    store->SetString("PlayerData", "{\"currentStage\":12,\"numberOfCoins\":0}");
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("PlayerData"));
}
BENCHMARK(BM_PreferenceStoreGetString);
