// What a save of the continent record costs before the store sees it: the record written as its JSON
// text, on a 5 000-city continent with everything open (every city at grade 3 with a road, as the
// developer switch OpenAllCountry leaves it). The baseline copies the finished text into a string
// of the same capacity: the least any encoder does, put down the same bytes.
#include "framework/modules/JsonRecord.h"
#include "game/data/ContinentSaveData.h"
#include "game/data/MData.h"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace wf {
namespace {

void OpenRecord5000(ContinentSaveData& record) {
    ContinentSaveData::Shape shape;
    shape.Cities = 5000;
    shape.Areas = 1000;
    shape.Countries = 16;
    std::vector<std::string> faults;
    record.MakeNew(shape, faults);
    if (!faults.empty()) {
        throw std::runtime_error(faults.front());
    }
    MData::SetContinentDataToMaxed(record);
}

void BM_ContinentRecordText_5000Cities(benchmark::State& state) {
    ContinentSaveData record;
    OpenRecord5000(record);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = JsonRecord::ToText(record);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ContinentRecordText_5000Cities)->Unit(benchmark::kMicrosecond);

void BM_ContinentRecordText_5000Cities_CopyBaseline(benchmark::State& state) {
    ContinentSaveData record;
    OpenRecord5000(record);
    const std::string finished = JsonRecord::ToText(record);
    for (auto _ : state) {
        std::string text;
        text.reserve(finished.capacity());
        text.append(finished);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(finished.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(finished.size()));
}
BENCHMARK(BM_ContinentRecordText_5000Cities_CopyBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wf
