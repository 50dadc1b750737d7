// Fetching macro lines by number from a full line table.
#include "tables/LineTable.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::unique_ptr<LineRows> fullLineTable() {
    auto table = LineRows::create("AT");
    for (int32_t number = 1; number <= maxCollectionSize; ++number) {
        table->current->LINE.assign("rx 30 ry 15 P line " + std::to_string(number));
        table->writeByKey(static_cast<int16_t>(number));
    }
    return table;
}

void BM_BringByKey(benchmark::State& state) {
    const auto table = fullLineTable();
    int32_t number = 0;
    for (auto _ : state) {
        // A stride through the table, so consecutive fetches land far apart.
        number = (number + 7919) % maxCollectionSize;
        benchmark::DoNotOptimize(table->bringByKey(static_cast<int16_t>(number + 1)));
        benchmark::DoNotOptimize(table->current->LINE.length);
    }
}
BENCHMARK(BM_BringByKey);

} // namespace

BENCHMARK_MAIN();
