// The incremental step of interpolate against the same step composed from the public pieces
// (the Euler filter, the cycle steps, the incremental apply_graph and the copies between the
// caches): the animation and both caches must agree bit for bit after every edit.

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include "domain/scene/interpolation/interpolator_steps.h"
#include "scenecore/interpolation/fk_rig.h"
#include "scenecore/interpolation/interpolator_fixture.h"

namespace {

using namespace domain::scene;

template <class V>
bool sameValues(const V& x, const V& y) {
    using T = typename V::value_type;
    if (x.size() != y.size()) return false;
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>) {
        return x == y;
    } else {
        return x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0;
    }
}

bool sameFrame(const model::Data_value_storage& x, const model::Data_value_storage& y) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (sameValues(std::get<I>(x), std::get<I>(y)) && ...);
    }
    (std::make_index_sequence<model::data_value_type_count>{});
}

::testing::AssertionResult sameFrames(const model::Animation_frames& x, const model::Animation_frames& y) {
    if (x.size() != y.size()) return ::testing::AssertionFailure() << x.size() << " frames against " << y.size();
    for (std::size_t f = 0; f < x.size(); ++f) {
        if (!sameFrame(x[f], y[f])) {
            auto r = ::testing::AssertionFailure() << "frame " << f << " differs";
            const auto& a = model::values<float>(x[f]);
            const auto& b = model::values<float>(y[f]);
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) r << " [" << i << "] " << a[i] << " " << b[i];
            return r;
        }
    }
    return ::testing::AssertionSuccess();
}

// Everything one interpolate call receives.
struct Inputs {
    const model::Topology& topology;
    const interpolation::Update& update;
    const std::vector<std::byte>& settings;
    const layers::Layers& layers;
    const layers::special::VelocitiesForInterpolator& tangents;
    const model::Data_value_storage& statics;
    const interpolation::Relax_settings& relax;
    float tolerance;

    void interpolate(interpolation::Interpolator& interpolator, model::Animation_frames& animation) const {
        interpolator.interpolate(topology, update, settings, layers, tangents, statics, animation, tolerance, relax, 3);
    }

    // The steps of interpolate in mode 3 after a full evaluation, one public piece after the other.
    void reference(interpolation::Interpolator& interpolator, model::Animation_frames& animation) const {
        if (interpolator.modified) {
            interpolate(interpolator, animation);
            return;
        }
        interpolator.apply_euler_filter(topology, animation, layers);
        interpolation::update_cycles_offsets(update, animation, statics, interpolator.layout,
                                             interpolator.frame_caches);
        interpolation::update_cycles_pose(topology, animation, interpolator.layout, interpolator.frame_caches);
        const auto changed = interpolator.apply_graph(topology, update, tangents, statics, animation,
                                                      interpolator.graph_animation, tolerance);
        std::vector<char> isChanged(animation.size(), 0);
        for (const int f : changed) {
            isChanged[static_cast<std::size_t>(f)] = 1;
            interpolator.graph_animation[static_cast<std::size_t>(f)] = animation[static_cast<std::size_t>(f)];
        }
        for (int f = interpolator.beginFrame(); f < interpolator.endFrame(); ++f) {
            if (!isChanged[static_cast<std::size_t>(f)])
                animation[static_cast<std::size_t>(f)] = interpolator.physics_animation[static_cast<std::size_t>(f)];
        }
        interpolator.apply_physics(changed, statics, animation, settings, layers, topology, update, relax, false);
        for (const int f : changed)
            interpolator.physics_animation[static_cast<std::size_t>(f)] = animation[static_cast<std::size_t>(f)];
    }
};

// Runs both evaluations on copies of the same input and expects the same three animations.
struct Twins {
    interpolation::Interpolator fast;
    interpolation::Interpolator reference;
    model::Animation_frames fastFrames;
    model::Animation_frames referenceFrames;

    template <class Edit>
    void step(const Inputs& in, Edit&& edit) {
        edit(fastFrames);
        edit(referenceFrames);
        in.interpolate(fast, fastFrames);
        in.reference(reference, referenceFrames);
        EXPECT_TRUE(sameFrames(fastFrames, referenceFrames))
            << "animation " << fast.beginFrame() << " " << fast.endFrame();
        EXPECT_TRUE(sameFrames(fast.graph_animation, reference.graph_animation)) << "graph_animation";
        EXPECT_TRUE(sameFrames(fast.physics_animation, reference.physics_animation)) << "physics_animation";
    }
};

constexpr float kPi = 3.14159265f;

// Random key moves on the FK rig with Euler rotations, many of them across ±π where the Euler
// filter flips the angles, moves below the tolerance and stray writes between keys.
TEST(IncrementalInterpolation, FkRigEqualsTheComposedStepsBitForBit) {
    fk_rig::Rig rig(fk_rig::Options{101, true, true, 10});
    const interpolation::Data_cluster clusters;
    const interpolation::Relax_settings relax;
    const layers::special::VelocitiesForInterpolator tangents;
    const Inputs in{
        rig.base.topology, rig.update, rig.staticValues, rig.base.layers, tangents, rig.base.statics, relax, 1e-5f};
    Twins twins;
    twins.fast.reload(rig.staticValues, rig.base.layers, rig.update, rig.base.topology, clusters, relax, true);
    twins.fastFrames = rig.frames;
    in.interpolate(twins.fast, twins.fastFrames);
    twins.reference = twins.fast;
    twins.referenceFrames = twins.fastFrames;
    std::mt19937 random(24);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int step = 0; step < 80; ++step) {
        const int joint = static_cast<int>(random() % fk_rig::kJoints);
        const int key = static_cast<int>(random() % 11) * 10;
        const auto j = static_cast<std::size_t>(joint);
        const int kind = static_cast<int>(random() % 6);
        const float amount = uniform(-0.4f, 0.4f);
        const float sign = random() % 2 ? 1.f : -1.f;
        const float near = sign * (kPi + uniform(-0.05f, 0.05f));
        const int between = static_cast<int>(random() % 100);
        twins.step(in, [&](model::Animation_frames& frames) {
            auto& frame = frames[static_cast<std::size_t>(key)];
            auto& rotation = rig.rank<math::Rotation>(frame, rig.rotations[j]).angles();
            switch (kind) {
                case 0:
                    rotation.x() += amount;
                    break;
                case 1:
                    // Across ±π: the filter turns the triple to the one nearest its neighbour.
                    rotation.z() = near;
                    rotation.y() = -near * 0.5f;
                    break;
                case 2:
                    rig.rank<Eigen::Vector3f>(frame, rig.offsets[j]).y() += amount;
                    break;
                case 3:
                    rotation.y() += 1e-9f;
                    break;
                case 4: {
                    // Values the interpolation writes are taken back from the caches.
                    auto& other = frames[static_cast<std::size_t>(between)];
                    rig.rank<Eigen::Matrix4f>(other, rig.worlds[j]) *= 2.f;
                    if (between % 10 != 0) rig.rank<math::Rotation>(other, rig.rotations[j]).angles().x() += 1.f;
                    break;
                }
                default:
                    break;
            }
        });
        if (::testing::Test::HasFailure()) FAIL() << "step " << step << " kind " << kind;
    }
}

// The small scene with a periodic value, bounds and user tangents: the periodic filter writes
// the sources in place, and frames outside the bounds keep the caches' values.
class PeriodicWorld : public interpolator_test::World {
public:
    PeriodicWorld() {
        model::Data data;
        data.id = update_test::DataId(Guid::generateGuid());
        data.objectId = object;
        data.name = "angle";
        data.mode = model::Data::Mode::Animation;
        data.type = 2;
        data.period = 360.f;
        topology.data().insert(data);
        angle = data.id;
        update = generate();
        frame = model::animation_frame_prototype(topology);
        animation.assign(kFrames, frame);
        for (int f = 0; f < kFrames; ++f) {
            set(a[0], f, static_cast<float>(f % 7));
            set(a[2], f, static_cast<float>(f % 5) * 0.5f);
            set(angle, f, static_cast<float>((f * 37) % 360));
        }
    }
    update_test::DataId angle;
};

TEST(IncrementalInterpolation, PeriodicValuesBoundsAndTangentsEqualTheComposedSteps) {
    for (const bool bounded : {false, true}) {
        for (const bool withTangents : {false, true}) {
            PeriodicWorld w;
            if (withTangents) {
                const auto rank = static_cast<int>(
                    w.topology.data().rank<model::data_mode_rank_tag>(*model::access::data::find(w.a[2], w.topology)));
                w.tangents[{rank, 10}] = {layers::VelocityValue{0.5f}, layers::VelocityValue{0.5f}};
            }
            const Inputs in{w.topology, w.update, w.staticValues, w.layers, w.tangents, w.statics, w.relax, 1e-5f};
            Twins twins;
            if (bounded) {
                // Linear keys every five frames keep the cut of the bounds short.
                for (int f = 0; f <= 30; f += 5)
                    w.layer().sections[static_cast<layers::Frame>(f)].interval.interpolation =
                        interpolator_test::Type::LINEAR;
                twins.fast.bounds = std::pair{14, 17};
            }
            w.reload(twins.fast);
            if (bounded) {
                // The second reload finds the caches unchanged and cuts the range to the bounds.
                twins.fastFrames = w.animation;
                in.interpolate(twins.fast, twins.fastFrames);
                w.reload(twins.fast);
                ASSERT_GT(twins.fast.beginFrame(), 0);
                ASSERT_LT(twins.fast.endFrame(), interpolator_test::World::kFrames);
            }
            twins.fastFrames = w.animation;
            in.interpolate(twins.fast, twins.fastFrames);
            twins.reference = twins.fast;
            twins.referenceFrames = twins.fastFrames;
            std::mt19937 random(bounded * 2 + withTangents);
            for (int step = 0; step < 40; ++step) {
                const int key = static_cast<int>(random() % 4) * 10;
                const int kind = static_cast<int>(random() % 4);
                const float value = static_cast<float>(random() % 720) - 180.f;
                const auto angleRank = model::access::type_rank::get(w.angle, w.topology);
                const auto a0 = model::access::type_rank::get(w.a[0], w.topology);
                twins.step(in, [&](model::Animation_frames& frames) {
                    auto& floats = model::values<float>(frames[static_cast<std::size_t>(key)]);
                    switch (kind) {
                        case 0:
                            floats[angleRank] = value;
                            break;
                        case 1:
                            // Half a period away from its neighbour.
                            floats[angleRank] =
                                model::values<float>(
                                    frames[static_cast<std::size_t>(key == 0 ? 10 : key - 10)])[angleRank] +
                                180.f;
                            break;
                        case 2:
                            floats[a0] = value * 0.01f;
                            break;
                        default:
                            model::values<float>(frames[5])[angleRank] += 1.f;
                            break;
                    }
                });
                if (::testing::Test::HasFailure()) FAIL() << "step " << step << " bounded " << bounded;
            }
        }
    }
}

// Neighbouring nodes of one periodic data share a key: the filter of one moves that key's value
// by whole periods while the other reads it. The result must not depend on which runs first,
// so every thread count gives the values of one thread, bit for bit, in the full evaluation,
// the incremental one and the evaluation of the values between keys alone.
TEST(PeriodicFilter, NodesSharingAKeyGiveTheValuesOfOneThreadOnAnyThreadCount) {
    for (const bool bounded : {false, true}) {
        PeriodicWorld w;
        // Linear keys every other frame: many nodes in one group, each sharing both its keys.
        for (int f = 0; f < interpolator_test::World::kFrames; f += 2)
            w.layer().sections[static_cast<layers::Frame>(f)].interval.interpolation = interpolator_test::Type::LINEAR;
        std::mt19937 random(7);
        const auto angleRank = model::access::type_rank::get(w.angle, w.topology);
        // Keys far apart, so that the filter moves most of them by whole periods.
        for (int f = 0; f < interpolator_test::World::kFrames; f += 2)
            w.set(w.angle, f, static_cast<float>(random() % 1440) - 720.f);
        const Inputs in{w.topology, w.update, w.staticValues, w.layers, w.tangents, w.statics, w.relax, 1e-5f};
        const auto evaluate = [&] {
            std::vector<model::Animation_frames> results;
            interpolation::Interpolator interpolator;
            if (bounded) interpolator.bounds = std::pair{5, 27};
            auto frames = w.animation;
            w.reload(interpolator);
            if (bounded) {
                in.interpolate(interpolator, frames);
                w.reload(interpolator);
            }
            in.interpolate(interpolator, frames);
            results.push_back(frames);
            for (const int key : {8, 16, 0}) {
                auto& value = model::values<float>(frames[static_cast<std::size_t>(key)])[angleRank];
                value += 250.f;
                in.interpolate(interpolator, frames);
                results.push_back(frames);
            }
            auto between = w.animation;
            interpolator.apply_graph_at_only_inter_frames(w.topology, w.tangents, between);
            results.push_back(between);
            return results;
        };
        std::vector<model::Animation_frames> one;
        tbb::task_arena(1).execute([&] { one = evaluate(); });
        tbb::task_arena many(16);
        for (int repeat = 0; repeat < 200; ++repeat) {
            std::vector<model::Animation_frames> results;
            many.execute([&] { results = evaluate(); });
            ASSERT_EQ(results.size(), one.size());
            for (std::size_t i = 0; i < one.size(); ++i) {
                ASSERT_TRUE(sameFrames(results[i], one[i]))
                    << "evaluation " << i << " repeat " << repeat << " bounded " << bounded;
            }
        }
    }
}

}  // namespace
