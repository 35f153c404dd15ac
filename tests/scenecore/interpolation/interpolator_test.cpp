#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/interpolator_steps.h"
#include "domain/scene/interpolation/object_interpolator.h"
#include "domain/scene/text_of_exception.h"
#include "scenecore/interpolation/fk_rig.h"
#include "scenecore/interpolation/interpolator_fixture.h"

namespace {

using namespace interpolator_test;

class InterpolatorTest : public World, public ::testing::Test {};

void expectSame(const World& w, const model::Animation_frames& a, const model::Animation_frames& b, float eps) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t f = 0; f < a.size(); ++f) {
        for (std::size_t d = 0; d < 3; ++d) {
            const auto r = model::access::type_rank::get(w.a[d], w.topology);
            EXPECT_NEAR(model::values<float>(a[f])[r], model::values<float>(b[f])[r], eps)
                << "frame " << f << " data a" << d;
        }
    }
}

TEST_F(InterpolatorTest, KeysHoldTheirValuesAndTheRigFollowsEveryFrame) {
    interpolation::Interpolator interpolator;
    reload(interpolator);
    interpolate(interpolator, animation, 1);
    for (int f = 0; f < kFrames; ++f) {
        EXPECT_FLOAT_EQ(get(a[1], f), get(a[0], f)) << f;
    }
    for (int f : {0, 10, 20, 30}) EXPECT_FLOAT_EQ(get(a[0], f), static_cast<float>(f % 7));
    // Between keys the values come from the spline, not from the frames' old contents.
    EXPECT_NE(get(a[0], 5), 5.f);
    EXPECT_EQ(interpolator.layout.frames, (std::pair{0, kFrames}));
    // a1 is written by the rig, the others are inputs only at their keys.
    EXPECT_EQ(interpolator.getRootLists()[10], (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(interpolator.getRootLists()[5], (std::vector<int>{}));
    EXPECT_EQ(interpolator.animation_roots_no_inters[5], (std::vector<int>{0, 2, 3}));
}

TEST_F(InterpolatorTest, ModesRunWhatTheyList) {
    interpolation::Interpolator interpolator;
    reload(interpolator);
    auto frames = animation;
    interpolate(interpolator, frames, 0);
    EXPECT_FLOAT_EQ(get(a[0], 5), 5.f);
    EXPECT_TRUE(interpolator.modified);
    int before = 0;
    int after = 0;
    interpolator.addExtProcessing([&](interpolation::Ext_processing_args&&) { ++before; }, true);
    interpolator.addExtProcessing(
        [&](interpolation::Ext_processing_args&& args) {
            ++after;
            EXPECT_EQ(args.frames->second, kFrames);
        },
        false);
    for (int mode : {1, 2, -1}) {
        auto copy = animation;
        interpolate(interpolator, copy, mode);
        expectSame(*this, copy, fresh(3), 1e-6f);
        EXPECT_TRUE(interpolator.modified) << mode;
    }
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    interpolate(interpolator, frames, 3);
    EXPECT_FALSE(interpolator.modified);
}

// Random edits on the keys' values, keys and intervals: the incremental result equals a fresh
// reload and full evaluation at every frame.
TEST_F(InterpolatorTest, IncrementalEqualsFullAfterRandomEdits) {
    interpolation::Interpolator interpolator;
    reload(interpolator);
    interpolate(interpolator, animation, 3);
    std::mt19937 random(7);
    for (int step = 0; step < 60; ++step) {
        auto keys = layer().sections;
        std::vector<int> frames;
        for (const auto& [f, section] : keys) frames.push_back(static_cast<int>(f));
        const int key = frames[random() % frames.size()];
        bool reloadNeeded = false;
        switch (random() % 5) {
            case 0:
                set(a[0], key, static_cast<float>(random() % 100) * 0.1f);
                break;
            case 1:
                set(a[2], key, get(a[2], key) + 1e-7f);
                break;
            case 2: {
                const int f = static_cast<int>(random() % (kFrames - 1));
                layer().sections[static_cast<layers::Frame>(f)].interval.interpolation = Type::BEZIER;
                set(a[0], f, static_cast<float>(random() % 50));
                reloadNeeded = true;
                break;
            }
            case 3:
                if (key != 0 && key != kFrames - 1) {
                    layer().sections.erase(static_cast<layers::Frame>(key));
                    reloadNeeded = true;
                }
                break;
            default: {
                static constexpr Type types[] = {Type::BEZIER, Type::LINEAR, Type::STEP, Type::CLAMPED_BEZIER,
                                                 Type::FIXED};
                layer().sections[static_cast<layers::Frame>(key)].interval.interpolation = types[random() % 5];
                reloadNeeded = true;
            }
        }
        if (reloadNeeded) reload(interpolator);
        interpolate(interpolator, animation, 3);
        expectSame(*this, animation, fresh(3), 1e-4f);
        if (HasFailure()) FAIL() << "step " << step;
    }
}

TEST_F(InterpolatorTest, AMoveBelowTheToleranceKeepsThePreviousResults) {
    interpolation::Interpolator interpolator;
    reload(interpolator);
    interpolate(interpolator, animation, 3);
    const auto before = animation;
    set(a[0], 10, get(a[0], 10) + 1e-7f);
    const auto changed =
        interpolator.apply_graph(topology, update, tangents, statics, animation, interpolator.graph_animation, 1e-5f);
    EXPECT_TRUE(changed.empty());
    expectSame(*this, animation, before, 0.f);
}

// An exception after the incremental path swapped its caches must not leave them as the
// baseline of the next call.
TEST_F(InterpolatorTest, FailedIncrementalInterpolationRunsInFullNextTime) {
    interpolation::Interpolator interpolator;
    reload(interpolator);
    interpolate(interpolator, animation, 3);
    set(a[0], 10, 42.f);
    g_boom = true;
    EXPECT_THROW(interpolate(interpolator, animation, 3), std::runtime_error);
    g_boom = false;
    EXPECT_TRUE(interpolator.modified);
    set(a[0], 10, 42.f);
    interpolate(interpolator, animation, 3);
    EXPECT_FLOAT_EQ(get(a[0], 10), 42.f);
    EXPECT_FLOAT_EQ(get(a[1], 10), 42.f);
    expectSame(*this, animation, fresh(3), 1e-5f);
}

TEST_F(InterpolatorTest, ActiveDataAreThoseBetweenKeys) {
    interpolation::Interpolator interpolator;
    reload(interpolator);
    EXPECT_TRUE(interpolator.is_active_data(topology, a[0], 0));
    EXPECT_TRUE(interpolator.is_active_data(topology, a[0], 5));
    EXPECT_TRUE(interpolator.is_active_data(topology, a[0], 30));
    // a1 is written by the rig: no between-keys node.
    EXPECT_FALSE(interpolator.is_active_data(topology, a[1], 5));
    EXPECT_THROW(interpolator.is_active_data(topology, DataId(Guid::generateGuid()), 0), std::runtime_error);
}

// Two active functions writing one value: the frame caches name the data, frame and writers,
// and the user reads it through textOfException.
TEST_F(InterpolatorTest, TwoWritersOfOneValueAreRefused) {
    edge({a[2]}, {a[3]}, "sum");
    edge({a[2]}, {a[3]}, "sum");
    update = generate();
    auto layout = interpolation::generate_layout(layers, topology);
    layout.frames = {12, 13};
    std::vector<interpolation::Frame_cache> caches;
    try {
        interpolation::generate_frame_cache(caches, staticValues, layers, topology, update, layout, relax);
        FAIL() << "no error";
    } catch (const interpolation::interpolation_multi_write& e) {
        EXPECT_STREQ(e.what(), "interpolation_multi_write(id:3,frame_no:12)");
        EXPECT_EQ(e.writers.size(), 2u);
        const auto text = domain::scene::textOfException(std::current_exception(), topology);
        EXPECT_NE(text.find("several functions write into a single data"), std::string::npos) << text;
    }
    interpolation::Interpolator interpolator;
    EXPECT_THROW(reload(interpolator), interpolation::interpolation_multi_write);
    EXPECT_TRUE(interpolator.inters.empty());
}

TEST_F(InterpolatorTest, ReloadWithBoundsKeepsRowsOutsideAndMatchesInside) {
    interpolation::Interpolator unbounded;
    reload(unbounded);
    auto full = animation;
    interpolate(unbounded, full, 3);

    interpolation::Interpolator bounded;
    reload(bounded);
    auto frames = animation;
    interpolate(bounded, frames, 3);
    const auto rows = bounded.getRootLists();
    bounded.bounds = std::pair{12, 18};
    layer().sections[15].interval.interpolation = Type::BEZIER;
    set(a[0], 15, 3.f);
    reload(bounded);
    EXPECT_LE(bounded.layout.frames.first, 12);
    EXPECT_GE(bounded.layout.frames.second, 18);
    for (int f = 0; f < 10; ++f)
        EXPECT_EQ(bounded.getRootLists()[static_cast<std::size_t>(f)], rows[static_cast<std::size_t>(f)]) << f;
    interpolate(bounded, frames, 3);
    animation = frames;
    const auto expected = fresh(3);
    for (int f = 12; f < 18; ++f) {
        EXPECT_NEAR(model::values<float>(frames[f])[0], model::values<float>(expected[f])[0], 1e-5f) << f;
    }
}

TEST(InterpolatorFilters, PeriodicValuesTakeTheShortWay) {
    struct Case {
        float x0, x1, expected;
    };
    for (const Case c : {Case{350, 10, 370}, Case{10, 350, -10}, Case{10, 190, -170}, Case{20, 20, 20}}) {
        model::Data data;
        data.type = 2;
        data.period = 360.f;
        interpolation::Layout layout;
        interpolation::Layer layer;
        layer.keys.resize(2);
        layer.keys[0].frame = 0;
        layer.keys[0].effective_interpolation = Type::BEZIER;
        layer.keys[1].frame = 1;
        layout.layers.push_back(layer);
        interpolation::Inter_frame_node node;
        node.first_key = 0;
        node.last_key = 1;
        node.sources = {0, 1};
        model::Animation_frames frames(2);
        for (auto& f : frames) model::values<float>(f).resize(1);
        model::values<float>(frames[0])[0] = c.x0;
        model::values<float>(frames[1])[0] = c.x1;
        interpolation::apply_periodic_filter(0, data, node, layout, frames);
        EXPECT_NEAR(model::values<float>(frames[1])[0], c.expected, 1e-3f) << c.x0 << " " << c.x1;
        layout.layers[0].keys[0].effective_interpolation = Type::FIXED;
        model::values<float>(frames[1])[0] = c.x1;
        interpolation::apply_periodic_filter(0, data, node, layout, frames);
        EXPECT_EQ(model::values<float>(frames[1])[0], c.x1);
    }
}

TEST_F(InterpolatorTest, EulerFilterKeepsAnglesContinuousAlongKeys) {
    model::Data rotation;
    rotation.id = DataId(Guid::generateGuid());
    rotation.objectId = object;
    rotation.name = "r";
    rotation.mode = model::Data::Mode::Animation;
    rotation.type = model::data_value_index<math::Rotation>();
    topology.data().insert(rotation);
    model::Animation_frames frames(kFrames, model::animation_frame_prototype(topology));
    model::values<math::Rotation>(frames[0])[0] = math::Rotation(Eigen::Vector3f(0, 0, 3.1f));
    model::values<math::Rotation>(frames[10])[0] = math::Rotation(Eigen::Vector3f(0, 0, -3.1f));
    const auto layout = interpolation::generate_layout(layers, topology);
    interpolation::apply_euler_filter(topology, frames, layers, layout);
    const Eigen::Vector3f angles = model::values<math::Rotation>(frames[10])[0].angles();
    EXPECT_NEAR(angles.z(), -3.1f + 2.f * static_cast<float>(M_PI), 1e-4f);
}

TEST(InterpolatorErrors, NotADagReachesTheUser) {
    const interpolation::interpolation_not_a_dag error;
    EXPECT_STREQ(error.what(), "The graph must be a DAG.");
    model::Topology topology;
    const auto text = domain::scene::textOfException(std::make_exception_ptr(error), topology);
    EXPECT_NE(text.find("Cycle in update dependency graph"), std::string::npos) << text;
}

}  // namespace

namespace {

using namespace interpolator_test;

class ObjectInterpolatorTest : public World, public ::testing::Test {
protected:
    model::Update_descriptions descriptions() const {
        model::Update_descriptions out;
        out.get<domain::index::Sequence>().push_back(description);
        return out;
    }
};

// The object interpolator gives the object's data the values a full evaluation gives, and
// flags exactly the frames whose values moved.
TEST_F(ObjectInterpolatorTest, EqualsTheSceneInterpolatorAndFlagsTheFramesThatMoved) {
    const assets::AssetsManager assets;
    const interpolation::Object_interpolator object_interpolator(object, topology, descriptions(), layers, assets,
                                                                 rigNodes, settingNodes);
    EXPECT_EQ(object_interpolator.layer_id, layer().header.id);
    const auto source = fresh(1);
    animation = source;
    set(a[0], 20, 9.f);
    auto target = animation;
    boost::container::vector<bool> changed;
    object_interpolator.interpolate(source, target, topology, staticValues, statics, layer(), tangents, clusters,
                                    changed, relax);
    const auto expected = fresh(1);
    for (int f = 0; f < kFrames; ++f) {
        // The rig reruns from the first frame whose inputs changed on.
        for (int d : f >= 20 ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 2}) {
            const auto r = model::access::type_rank::get(a[static_cast<std::size_t>(d)], topology);
            EXPECT_NEAR(model::values<float>(target[f])[r], model::values<float>(expected[f])[r], 1e-5f)
                << f << " " << d;
        }
    }
    ASSERT_EQ(changed.size(), source.size());
    for (int f = 0; f < kFrames; ++f) {
        const auto r0 = model::access::type_rank::get(a[0], topology);
        const bool differs =
            std::abs(model::values<float>(target[f])[r0] - model::values<float>(source[f])[r0]) >= 1e-6f;
        EXPECT_EQ(static_cast<bool>(changed[f]), differs) << f;
    }
    EXPECT_TRUE(changed[20]);
    EXPECT_FALSE(changed[0]);
}

TEST_F(ObjectInterpolatorTest, ReachedDescriptionsKeepTheirObjectsOnTheLayer) {
    const common::GenericId<model::ModelObject> other(Guid::generateGuid());
    const common::GenericId<model::ModelObject> unrelated(Guid::generateGuid());
    topology.objects().insert({other, "B", "Joint"});
    topology.objects().insert({unrelated, "C", "Joint"});
    layer().obj_ids.insert(other);
    layer().obj_ids.insert(unrelated);
    auto all = descriptions();
    const update_test::SettingId shared(Guid::generateGuid());
    model::Update_description b;
    b.object_id = other;
    b.setting_edges.push_back({"not", {staticSetting}, {shared}, {}});
    model::Update_description c;
    c.object_id = unrelated;
    all.get<domain::index::Sequence>().push_back(b);
    all.get<domain::index::Sequence>().push_back(c);
    auto& mine = const_cast<model::Update_description&>(all.get<domain::index::Sequence>()[0]);
    mine.setting_edges.push_back({"not", {shared}, {update_test::SettingId(Guid::generateGuid())}, {}});
    const auto reduced = interpolation::extract_descriptions(all, object);
    EXPECT_EQ(reduced.size(), 2u);
    const assets::AssetsManager assets;
    const interpolation::Object_interpolator object_interpolator(object, topology, reduced, layers, assets, rigNodes,
                                                                 settingNodes);
    const auto& kept = object_interpolator.layers.layers.at(object_interpolator.layer_id).obj_ids;
    EXPECT_TRUE(kept.contains(object));
    EXPECT_TRUE(kept.contains(other));
    EXPECT_FALSE(kept.contains(unrelated));
}

}  // namespace

namespace {

// Moved key values on the FK rig: the incremental result equals a fresh reload and full
// evaluation of the same input at every frame.
TEST(InterpolatorFkRig, IncrementalEqualsAFreshFullEvaluation) {
    fk_rig::Rig rig(fk_rig::Options{101, true, true, 10});
    const interpolation::Data_cluster clusters;
    const interpolation::Relax_settings relax;
    const layers::special::VelocitiesForInterpolator tangents;
    const auto run = [&](interpolation::Interpolator& interpolator, model::Animation_frames& frames) {
        interpolator.interpolate(rig.base.topology, rig.update, rig.staticValues, rig.base.layers, tangents,
                                 rig.base.statics, frames, 1e-6f, relax, 3);
    };
    interpolation::Interpolator interpolator;
    interpolator.reload(rig.staticValues, rig.base.layers, rig.update, rig.base.topology, clusters, relax, true);
    run(interpolator, rig.frames);
    for (const auto& [joint, frame] : std::vector<std::pair<int, int>>{{0, 50}, {37, 20}, {149, 100}}) {
        rig.setPose(rig.frames[static_cast<std::size_t>(frame)], joint, frame, 0.3f);
        auto fresh = rig.frames;
        run(interpolator, rig.frames);
        interpolation::Interpolator full;
        full.reload(rig.staticValues, rig.base.layers, rig.update, rig.base.topology, clusters, relax, true);
        run(full, fresh);
        for (std::size_t f = 0; f < fresh.size(); ++f) {
            for (int j = 0; j < fk_rig::kJoints; ++j) {
                const auto u = static_cast<std::size_t>(j);
                const auto& a = rig.rank<Eigen::Matrix4f>(rig.frames[f], rig.worlds[u]);
                const auto& b = rig.rank<Eigen::Matrix4f>(fresh[f], rig.worlds[u]);
                ASSERT_LT((a - b).norm(), 1e-4f * (1.f + b.norm())) << "frame " << f << " joint " << j;
                const auto& r = rig.rank<math::Rotation>(rig.frames[f], rig.rotations[u]).angles();
                const auto& s = rig.rank<math::Rotation>(fresh[f], rig.rotations[u]).angles();
                ASSERT_LT((r - s).norm(), 1e-5f) << "frame " << f << " joint " << j;
            }
        }
    }
}

}  // namespace
