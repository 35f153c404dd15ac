#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/guid.h"

namespace {

// Ids held by the benchmarks; a smoke run keeps the sets small.
std::size_t idCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 256 : 65536;
}

const std::vector<Guid>& ids() {
    static const std::vector<Guid> values = [] {
        std::vector<Guid> result;
        for (std::size_t i = 0; i < idCount(); ++i) result.push_back(Guid::generateGuid());
        return result;
    }();
    return values;
}

const std::vector<std::string>& texts() {
    static const std::vector<std::string> values = [] {
        std::vector<std::string> result;
        for (const auto& id : ids()) result.push_back(to_string(id));
        return result;
    }();
    return values;
}

// Runs operation on the inputs in turn, one per iteration.
template <typename Input, typename Operation>
void cycleThrough(benchmark::State& state, const std::vector<Input>& inputs, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(inputs[i]));
        if (++i == inputs.size()) i = 0;
    }
}

void BM_GuidParseCanonical(benchmark::State& state) {
    cycleThrough(state, texts(), [](const std::string& text) { return Guid::fromString(text); });
}
BENCHMARK(BM_GuidParseCanonical);

void BM_GuidParseBracedUpperCase(benchmark::State& state) {
    std::vector<std::string> source;
    for (auto text : texts()) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
        source.push_back("{" + text + "}");
    }
    cycleThrough(state, source, [](const std::string& text) { return Guid::fromString(text); });
}
BENCHMARK(BM_GuidParseBracedUpperCase);

void BM_GuidParseFailure(benchmark::State& state) {
    const std::string bad = "0123abcd-4567-89ef-fedc-ba987654321x";
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(Guid::fromString(bad));
        } catch (const boost::uuids::invalid_uuid& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
}
BENCHMARK(BM_GuidParseFailure);

void BM_GuidToString(benchmark::State& state) {
    cycleThrough(state, ids(), [](const Guid& id) { return to_string(id); });
}
BENCHMARK(BM_GuidToString);

void BM_GuidHash(benchmark::State& state) {
    cycleThrough(state, ids(), std::hash<Guid>{});
}
BENCHMARK(BM_GuidHash);

void BM_GuidEqual(benchmark::State& state) {
    const auto& source = ids();
    std::vector<Guid> copies(source.begin(), source.end());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source[i] == copies[i]);
        if (++i == source.size()) i = 0;
    }
}
BENCHMARK(BM_GuidEqual);

void BM_GuidThreeWay(benchmark::State& state) {
    const auto& source = ids();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t j = i + 1 == source.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(source[i] <=> source[j]);
        i = j;
    }
}
BENCHMARK(BM_GuidThreeWay);

// Sorting exercises the order on realistic data; reported per id.
void BM_GuidSort(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Guid> values = ids();
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(ids().size()));
}
BENCHMARK(BM_GuidSort);

void BM_GuidUnorderedLookup(benchmark::State& state) {
    const auto& source = ids();
    const std::unordered_set<Guid> set(source.begin(), source.end());
    cycleThrough(state, source, [&set](const Guid& id) { return set.find(id) != set.end(); });
}
BENCHMARK(BM_GuidUnorderedLookup);

void BM_GuidGenerateRandom(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Guid::generateGuid());
}
BENCHMARK(BM_GuidGenerateRandom);

void BM_GuidGenerateByName(benchmark::State& state) {
    const std::string name = "Character.Spine.Joint42";
    for (auto _ : state) benchmark::DoNotOptimize(Guid::generateGuidByName(name));
}
BENCHMARK(BM_GuidGenerateByName);

}  // namespace
