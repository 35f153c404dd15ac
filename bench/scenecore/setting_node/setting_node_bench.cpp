// Cost of one setting function call against a hand-written function of the same signature
// that knows its arguments' kinds and reads the same bytes. Goal: "ABCSwitcher" and
// "MultipleOr" over 16 elements each at most 2 times the hand-written call (counter
// ratio_to_hand_written, medians of batches timed alternately).

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/scene/interpolation/setting_graph.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/setting_node/library/s_edges_composite.h"

namespace {

namespace in = domain::scene::interpolation;
using domain::setting_node::Factory;
using domain::setting_node::Setting_fn;
// The thread's CPU time: on a shared machine, wall time would count the waits for a core.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

bool bit(std::byte b) {
    return (std::to_integer<unsigned>(b) & 1u) != 0;
}
std::byte byteOf(bool v) {
    return v ? std::byte{1} : std::byte{0};
}

// ABCSwitcher(b_override: static, c_override: static, a: is key, b: data actuality, c: temporary).
void handAbc(const in::Setting_selector& selector, const std::vector<int>& outputs, int,
             const domain::scene::model::Topology&, const in::Layout&, in::Setting_storage& storage,
             const std::vector<bool>& flags, const in::Cell& cell, bool, bool, bool) {
    const auto& a = selector.arguments;
    const bool bOverride = bit((*storage.static_values)[std::get_if<in::Static_setting_id>(&a[0])->rank]);
    const bool cOverride = bit((*storage.static_values)[std::get_if<in::Static_setting_id>(&a[1])->rank]);
    const bool b = flags[std::get_if<in::Data_id>(&a[3])->position];
    const bool c = bit((*storage.temporary_values)[std::get_if<in::Temp_setting_id>(&a[4])->rank]);
    const auto [x, y, z] = domain::setting_node::library::ABCSwitcher{}(bOverride, cOverride, cell.key != 0, b, c);
    auto& temps = *storage.temporary_values;
    temps[outputs[0]] = byteOf(x);
    temps[outputs[1]] = byteOf(y);
    temps[outputs[2]] = byteOf(z);
}

// MultipleOr over an array of static settings.
void handOr(const in::Setting_selector& selector, const std::vector<int>& outputs, int,
            const domain::scene::model::Topology&, const in::Layout&, in::Setting_storage& storage,
            const std::vector<bool>&, const in::Cell&, bool, bool, bool) {
    const auto& elements = *std::get_if<std::vector<in::Prepared_setting_element>>(&selector.arguments[0]);
    bool any = false;
    for (const auto& e : elements) {
        if (bit((*storage.static_values)[std::get_if<in::Static_setting_id>(&e)->rank])) {
            any = true;
            break;
        }
    }
    (*storage.temporary_values)[outputs[0]] = byteOf(any);
}

// Selectors covering the input combinations, the bytes they read and the cells they see.
struct World {
    domain::scene::model::Topology topology;
    domain::scene::layers::Layers layers;
    in::Layout layout;
    std::vector<in::Cell> cut{in::Cell{}};
    std::vector<std::byte> statics{std::byte{0}, std::byte{1}};
    std::vector<std::byte> temps{std::byte{0}, std::byte{1}, std::byte{0}, std::byte{0}, std::byte{0}};
    std::vector<bool> actuals{false, true};
    std::array<in::Cell, 2> cells{in::Cell{0, 0, 0, 0}, in::Cell{0, 0, 0, 1}};
    in::Setting_storage storage{0, &layers, &statics, &temps, &cut};
    std::vector<in::Setting_selector> selectors;
    std::vector<int> cellOf;

    explicit World(const std::string& type) {
        const Setting_fn function = Factory::instance().at(type).function;
        if (type == "ABCSwitcher") {
            for (int bits = 0; bits < 32; ++bits) {
                const auto on = [&](int k) { return (bits >> k) & 1; };
                selectors.push_back(
                    {{in::Static_setting_id{on(0)}, in::Static_setting_id{on(1)}, domain::setting_node::is_key_tag{},
                      in::Data_id{on(3)}, in::Temp_setting_id{on(4)}},
                     {2, 3, 4},
                     function,
                     0});
                cellOf.push_back(on(2));
            }
        } else {
            // Every element is read: all false, or only the last true.
            for (int last = 0; last < 2; ++last) {
                std::vector<in::Prepared_setting_element> elements(16, in::Static_setting_id{0});
                elements.back() = in::Static_setting_id{last};
                selectors.push_back({{elements}, {2}, function, 0});
                cellOf.push_back(0);
            }
        }
    }

    // One pass over every selector through fn.
    void pass(Setting_fn fn) {
        for (std::size_t i = 0; i < selectors.size(); ++i) {
            const auto& s = selectors[i];
            fn(s, s.outputs, 0, topology, layout, storage, actuals, cells[cellOf[i]], false, false, false);
        }
        benchmark::DoNotOptimize(temps.data());
        benchmark::ClobberMemory();
    }
};

void BM_SettingCall(benchmark::State& state, const std::string& type, Setting_fn hand) {
    World world(type);
    // Through volatile pointers, so neither call is inlined into the loop.
    Setting_fn volatile generated = world.selectors.front().function;
    Setting_fn volatile written = hand;
    const int passes = std::getenv("VK_BENCH_SMOKE") != nullptr ? 4 : 256;
    std::vector<double> generatedTimes, writtenTimes;
    const auto timed = [&](Setting_fn fn) {
        const auto start = Clock::now();
        for (int p = 0; p < passes; ++p) world.pass(fn);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        generatedTimes.push_back(timed(generated));
        writtenTimes.push_back(timed(written));
        state.SetIterationTime(generatedTimes.back());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0. : v[v.size() / 2];
    };
    const double calls = static_cast<double>(passes) * static_cast<double>(world.selectors.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls));
    state.counters["ns_per_call"] = median(generatedTimes) / calls * 1e9;
    state.counters["hand_written_ns_per_call"] = median(writtenTimes) / calls * 1e9;
    state.counters["ratio_to_hand_written"] = median(generatedTimes) / std::max(median(writtenTimes), 1e-12);
}
BENCHMARK_CAPTURE(BM_SettingCall, ABCSwitcher, std::string("ABCSwitcher"), &handAbc)->UseManualTime();
BENCHMARK_CAPTURE(BM_SettingCall, MultipleOr16, std::string("MultipleOr"), &handOr)->UseManualTime();

}  // namespace
