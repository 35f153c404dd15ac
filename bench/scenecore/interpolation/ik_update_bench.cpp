// IK between keys and the relaxation on the 150-joint FK rig of the interpolator benchmarks,
// with triangle frames and a classic chain on each of four limbs (upper bone, lower bone, hand
// or foot), poles on the legs, fixed shoulders and hips and fixed, moving targets at the hands
// and feet, over 1000 frames.
// Goals: one frame's Update::update with IK (rig pass, IK, rig pass again) at most 0.10 ms on one
// thread, five times faster than the anchor's 0.50 ms per frame with two-bone IK on both legs;
// apply_relax of a relaxed frame at most 0.2 ms; frames updated in parallel at least 10 times
// faster on 16 threads than on one. The islands per frame are reported.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "domain/scene/interpolation/island_system.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/relax.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/pole_constraint.h"
#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "scenecore/interpolation/fk_rig.h"

namespace {

using namespace domain::scene;
namespace bh = model::behaviour;
using fk_rig::DataId;
using fk_rig::Mode;
using fk_rig::SettingId;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 50 : 1000;
}

constexpr int kLimbs = 4;
constexpr int kBones = 3;
constexpr float kLengths[kBones] = {0.3f, 0.3f, 0.1f};
constexpr float kRadius = 0.05f;

struct Limb {
    Eigen::Vector3f base;
    Eigen::Vector3f direction;
    Eigen::Vector3f side;
    bool leg;
};

const Limb kLimbsOf[kLimbs] = {
    {{0.2f, 1.5f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, false},
    {{-0.2f, 1.5f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, false},
    {{0.1f, 1.f, 0.f}, {0.f, -1.f, 0.f}, {1.f, 0.f, 0.f}, true},
    {{-0.1f, 1.f, 0.f}, {0.f, -1.f, 0.f}, {-1.f, 0.f, 0.f}, true},
};

// The rig with its limbs; every frame starts from the straight limbs with the targets moved.
struct World {
    fk_rig::Rig rig{fk_rig::Options{frameCount()}};
    model::Topology& topology = rig.base.topology;
    // Per limb: the axis points' and the additional points' position data (current and cached).
    std::vector<std::vector<std::pair<DataId, DataId>>> axis, side;
    interpolation::Layout layout;
    model::Animation_frames start;
    rig_engine::articulated_skeleton::Equilibrate_settings equilibrate;
    interpolation::Relax_settings relax;

    World() {
        const SettingId fixed(Guid::generateGuid());
        for (const auto& limb : kLimbsOf) {
            axis.emplace_back();
            side.emplace_back();
            std::vector<const bh::RelaxationPoint*> points, additionals;
            for (int i = 0; i <= kBones; ++i) {
                points.push_back(&point(axis.back(), (i == 0 || i == kBones) ? fixed : SettingId()));
                if (i < kBones) additionals.push_back(&point(side.back(), SettingId()));
            }
            auto& chain = add<bh::ClassicChain>();
            for (int i = 0; i < kBones; ++i) {
                auto& frame = add<bh::TriangleRelaxationFrame>();
                frame.main_point = points[static_cast<std::size_t>(i)]->id;
                frame.direction_point = points[static_cast<std::size_t>(i) + 1]->id;
                frame.additional_point = additionals[static_cast<std::size_t>(i)]->id;
                frame.main_direction_length = data<float>(Mode::Static);
                frame.main_additional_length = data<float>(Mode::Static);
                lengths_.push_back({frame.main_direction_length, kLengths[i]});
                lengths_.push_back({frame.main_additional_length, kRadius});
                chain.frames.push_back(frame.id);
            }
            chain.start_point = points.front()->id;
            chain.end_point = points.back()->id;
            if (limb.leg) {
                auto& pole = add<bh::PoleConstraint>();
                pole.chain = chain.id;
                pole.direction = data<Eigen::Vector3f>(Mode::Static);
                poles_.push_back(pole.direction);
            }
        }
        rig.update =
            interpolation::generate_update(topology, rig.descriptions, {}, rig.base.rigNodes, rig.base.settingNodes);
        rig.update.settings.insert(interpolation::Setting{fixed, -1, interpolation::Setting::Type::Static});
        auto& settings = rig.update.settings;
        rig.staticValues.assign(static_cast<std::size_t>(settings.count(interpolation::Setting::Type::Static)),
                                std::byte{0});
        rig.staticValues.at(static_cast<std::size_t>(settings.type_rank(settings.position(fixed)))) = std::byte{1};
        rig.checkEveryJointRuns();
        rig.base.statics = model::statics_prototype(topology);
        for (const auto& [id, length] : lengths_) rig.rank<float>(rig.base.statics, id) = length;
        for (const auto& id : poles_) rig.rank<Eigen::Vector3f>(rig.base.statics, id) = Eigen::Vector3f(0.f, 0.f, 1.f);
        layout = interpolation::generate_layout(rig.base.layers, topology);
        for (int f = 0; f < static_cast<int>(rig.frames.size()); ++f) {
            auto& frame = rig.frames[static_cast<std::size_t>(f)];
            model::shape_storage(topology, Mode::Animation, frame);
            pose(frame, f);
        }
        start = rig.frames;
    }

    // Straight limbs whose hand or foot target comes closer and swings with the frame.
    void pose(model::Data_value_storage& frame, int f) const {
        const float t = static_cast<float>(f);
        for (std::size_t l = 0; l < kLimbs; ++l) {
            const auto& limb = kLimbsOf[l];
            const auto set = [&](const std::pair<DataId, DataId>& ids, const Eigen::Vector3f& p) {
                rig.rank<Eigen::Vector3f>(frame, ids.first) = p;
                rig.rank<Eigen::Vector3f>(frame, ids.second) = p;
            };
            Eigen::Vector3f p = limb.base;
            for (int i = 0; i < kBones; ++i) {
                set(axis[l][static_cast<std::size_t>(i)], p);
                set(side[l][static_cast<std::size_t>(i)], p + limb.side * kRadius);
                p += limb.direction * kLengths[i];
            }
            const Eigen::Vector3f up = limb.direction.cross(limb.side);
            set(axis[l][kBones], limb.base + limb.direction * (0.55f + 0.08f * std::sin(0.02f * t)) +
                                     up * (0.1f * std::cos(0.013f * t + static_cast<float>(l))));
        }
    }

    // The largest bone length error over the limbs of frame f: the IK has to have met them.
    float lengthError(int f) const {
        const auto& frame = rig.frames[static_cast<std::size_t>(f)];
        float error = 0.f;
        for (std::size_t l = 0; l < kLimbs; ++l) {
            for (std::size_t i = 0; i < kBones; ++i) {
                const float length = (rig.rank<Eigen::Vector3f>(frame, axis[l][i + 1].first) -
                                      rig.rank<Eigen::Vector3f>(frame, axis[l][i].first))
                                         .norm();
                error = std::max(error, std::abs(length - kLengths[i]));
            }
        }
        return error;
    }

    void restore() {
        for (std::size_t f = 0; f < start.size(); ++f) rig.frames[f] = start[f];
    }

    // Rig pass, IK and the rig pass of what the IK wrote, at frame f.
    void update(int f) {
        rig.update.update(topology, rig.base.statics, rig.frames[static_cast<std::size_t>(f)], {}, rig.staticValues, f,
                          rig.base.layers, layout, equilibrate, true, 3);
    }

    interpolation::Setting_storage storage(int f, std::vector<std::byte>& temporary,
                                           std::vector<interpolation::Cell>& cut) {
        cut = interpolation::generate_cut(f, layout);
        return interpolation::Setting_storage{f, &rig.base.layers, &rig.staticValues, &temporary, &cut};
    }

private:
    template <class B>
    B& add() {
        auto b = std::make_shared<B>();
        b->id = common::GenericId<model::Behaviour>(Guid::generateGuid());
        b->objectId = rig.base.object;
        auto* raw = b.get();
        topology.behaviours().insert(model::detail::cow_ptr<model::Behaviour>(std::move(b)));
        return *raw;
    }
    template <class T>
    DataId data(Mode mode) {
        model::Data d;
        d.id = DataId(Guid::generateGuid());
        d.objectId = rig.base.object;
        d.name = "ik" + std::to_string(count_++);
        d.mode = mode;
        d.type = model::data_value_index<T>();
        topology.data().insert(d);
        return d.id;
    }
    const bh::RelaxationPoint& point(std::vector<std::pair<DataId, DataId>>& into, const SettingId& fixed) {
        auto& p = add<bh::RelaxationPoint>();
        p.global_position = data<Eigen::Vector3f>(Mode::Animation);
        p.cached_global_position = data<Eigen::Vector3f>(Mode::Animation);
        p.is_fixed = fixed;
        into.emplace_back(p.global_position, p.cached_global_position);
        return p;
    }

    int count_ = 0;
    std::vector<std::pair<DataId, float>> lengths_;
    std::vector<DataId> poles_;
};

World& world() {
    static World instance;
    return instance;
}

benchmark::Counter perFrame(double frames) {
    return benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateWithIk(benchmark::State& state) {
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 1);
    auto& w = world();
    const int count = static_cast<int>(w.rig.frames.size());
    for (auto _ : state) {
        state.PauseTiming();
        w.restore();
        state.ResumeTiming();
        for (int f = 0; f < count; ++f) w.update(f);
        benchmark::DoNotOptimize(w.rig.frames.front());
    }
    state.counters["per_frame"] = perFrame(count);
    state.counters["length_error"] = w.lengthError(count - 1);
    if (w.lengthError(count - 1) > 0.01f) state.SkipWithError("the IK left the limbs' lengths unmet");
    std::vector<std::byte> temporary;
    std::vector<interpolation::Cell> cut;
    double islands = 0;
    for (int f = 0; f < count; ++f) {
        const auto index =
            interpolation::load_relax_index(w.storage(f, temporary, cut), w.topology, w.rig.update.settings, w.layout);
        islands += static_cast<double>(
            interpolation::make_island_systems(index, {w.rig.base.statics, w.start[static_cast<std::size_t>(f)]})
                .size());
    }
    state.counters["islands_per_frame"] = islands / count;
}
BENCHMARK(BM_UpdateWithIk)->Unit(benchmark::kMillisecond);

// Frames updated in parallel, as the interpolator runs them; the argument is the thread count.
void BM_UpdateWithIkParallel(benchmark::State& state) {
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      static_cast<std::size_t>(state.range(0)));
    auto& w = world();
    const int count = static_cast<int>(w.rig.frames.size());
    for (auto _ : state) {
        state.PauseTiming();
        w.restore();
        state.ResumeTiming();
        tbb::parallel_for(0, count, [&](int f) { w.update(f); });
        benchmark::DoNotOptimize(w.rig.frames.front());
    }
    state.counters["per_frame"] = perFrame(count);
}
BENCHMARK(BM_UpdateWithIkParallel)->ArgName("threads")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The relax hierarchy of the limbs loaded once and applied to every frame after its IK.
void BM_ApplyRelaxOfRelaxedFrame(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.rig.frames.size());
    w.restore();
    for (int f = 0; f < count; ++f) w.update(f);
    const model::Animation_frames relaxed = w.rig.frames;
    std::vector<std::byte> temporary;
    std::vector<interpolation::Cell> cut;
    const auto description =
        interpolation::load_relax(w.storage(0, temporary, cut), w.topology, w.rig.update.settings, w.layout, w.relax);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t f = 0; f < relaxed.size(); ++f) w.rig.frames[f] = relaxed[f];
        state.ResumeTiming();
        for (auto& frame : w.rig.frames) interpolation::apply_relax(w.rig.base.statics, frame, description, w.relax);
        benchmark::DoNotOptimize(w.rig.frames.front());
    }
    state.counters["per_frame"] = perFrame(count);
}
BENCHMARK(BM_ApplyRelaxOfRelaxedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
