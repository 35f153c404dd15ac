#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "common/math/rotation.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/velocities/velocities.h"
#include "scenecore/interpolation/interpolator_fixture.h"

namespace {

using namespace interpolator_test;
using Eigen::Quaternionf;
using Eigen::Vector3f;

// The interpolator world with a cycle over the pattern [10, 20) repeated up to frame 29, keys
// 0, 10, 15 and 30, and an offset record moving a root that walks up z at 0.1 per frame
// while turning about z at 0.02 per frame; the record lists the walk's position p, rotation
// r and direction d (spherical), the rig-written a1 and the root a2.
class OffsetWorld : public World {
public:
    explicit OffsetWorld(interpolation::Offset_mask mask, bool withOffset = true) {
        p = addTyped("p", model::data_value_index<Vector3f>(), model::Data::Lerp_mode::Linear);
        r = addTyped("r", model::data_value_index<math::Rotation>(), model::Data::Lerp_mode::Linear);
        d = addTyped("d", model::data_value_index<Vector3f>(), model::Data::Lerp_mode::Spherical);
        frame = model::animation_frame_prototype(topology);
        update = generate();
        staticValues.assign(static_cast<std::size_t>(update.settings.count(interpolation::Setting::Type::Static)),
                            std::byte{1});
        animation.assign(kFrames, frame);
        for (int f = 0; f < kFrames; ++f) {
            set(a[0], f, static_cast<float>(f % 7));
            set(a[2], f, static_cast<float>(f % 5) * 0.5f);
            at<Vector3f>(p, f) = walk(f);
            at<math::Rotation>(r, f) = math::Rotation(turn(f));
            at<Vector3f>(d, f) = heading(f);
        }
        set(a[2], 20, 7.f);
        auto& sections = layer().sections;
        sections.erase(20);
        sections[15].interval.interpolation = Type::BEZIER;
        sections[30].interval.interpolation = Type::STEP;
        layers::Cycle cycle;
        cycle.first_active_frame_index = 10;
        cycle.last_active_frame_index = 19;
        cycle.right_inactive_frame_index = 29;
        if (withOffset) {
            offset = std::make_shared<interpolation::Offset>();
            std::vector<int> ranks;
            for (const auto& id : {p, r, d, a[1], a[2]})
                ranks.push_back(static_cast<int>(model::access::mode_rank::get(id, topology)));
            std::sort(ranks.begin(), ranks.end());
            offset->data_ranks = ranks;
            offset->position_ranks.assign(ranks.size(), typeRank(p));
            offset->rotation_ranks.assign(ranks.size(), typeRank(r));
            offset->offset_mask = mask;
            cycle.offset = offset;
        }
        layer().cycles.push_back(cycle);
    }

    static Vector3f walk(int f) { return {0.f, 0.f, 0.1f * static_cast<float>(f)}; }
    static Quaternionf turn(int f) {
        return Quaternionf(Eigen::AngleAxisf(0.02f * static_cast<float>(f), Vector3f::UnitZ()));
    }
    static Vector3f heading(int f) {
        const float angle = 0.02f * static_cast<float>(f);
        return {std::cos(angle), std::sin(angle), 0.f};
    }

    update_test::DataId addTyped(const std::string& name, std::size_t type, model::Data::Lerp_mode mode) {
        model::Data data;
        data.id = update_test::DataId(Guid::generateGuid());
        data.objectId = object;
        data.name = name;
        data.mode = model::Data::Mode::Animation;
        data.type = static_cast<decltype(data.type)>(type);
        data.lerpMode = mode;
        topology.data().insert(data);
        return data.id;
    }
    int typeRank(const update_test::DataId& id) const {
        return static_cast<int>(model::access::type_rank::get(id, topology));
    }
    template <class T>
    T& at(const update_test::DataId& id, int f, model::Animation_frames* frames = nullptr) {
        auto& source = frames ? *frames : animation;
        return model::values<T>(source[static_cast<std::size_t>(f)])[static_cast<std::size_t>(typeRank(id))];
    }

    update_test::DataId p, r, d;
    std::shared_ptr<interpolation::Offset> offset;
};

// Positions only: the rotation deltas are identities, the end pose keeps its position (the
// start's plus one delta) and takes the start's rotation.
TEST(CycleOffsets, PositionsOnlyCopyRotationsAndKeepTheDelta) {
    OffsetWorld w(1);
    interpolation::Interpolator interpolator;
    w.reload(interpolator);
    w.interpolate(interpolator, w.animation, 0);
    const auto& o = *w.offset;
    ASSERT_EQ(o.position_deltas.size(), o.data_ranks.size());
    for (std::size_t j = 0; j < o.data_ranks.size(); ++j) {
        EXPECT_TRUE(o.rotation_deltas[j].coeffs().isApprox(Quaternionf::Identity().coeffs()));
        EXPECT_LT((o.position_deltas[j] - Vector3f(0.f, 0.f, 1.f)).norm(), 1e-6f);
        EXPECT_LT((o.base_positions[j] - OffsetWorld::walk(10)).norm(), 1e-6f);
    }
    EXPECT_LT((w.at<Vector3f>(w.p, 20) - OffsetWorld::walk(20)).norm(), 1e-6f);
    EXPECT_EQ(w.at<math::Rotation>(w.r, 20).angles(), w.at<math::Rotation>(w.r, 10).angles());
}

// Rotations only: the position deltas are (1, 1, 1) but move nothing; the end rotation is
// the delta applied to the start's.
TEST(CycleOffsets, RotationsOnlyTurnTheEndPoseAndLeavePositions) {
    OffsetWorld w(2);
    interpolation::Interpolator interpolator;
    w.reload(interpolator);
    w.interpolate(interpolator, w.animation, 0);
    const auto& o = *w.offset;
    for (std::size_t j = 0; j < o.data_ranks.size(); ++j) {
        EXPECT_EQ(o.position_deltas[j], Vector3f(1.f, 1.f, 1.f));
        EXPECT_LT(o.rotation_deltas[j].angularDistance(OffsetWorld::turn(10)), 1e-5f);
    }
    EXPECT_LT((w.at<Vector3f>(w.p, 20) - OffsetWorld::walk(10)).norm(), 1e-6f);
    const Quaternionf end = w.at<math::Rotation>(w.r, 20).toQuaternion();
    EXPECT_LT(end.angularDistance(o.rotation_deltas[0] * OffsetWorld::turn(10)), 1e-5f);
    EXPECT_LT(end.angularDistance(OffsetWorld::turn(20)), 1e-5f);
    // The direction turns with the rotation delta.
    EXPECT_LT((w.at<Vector3f>(w.d, 20) - OffsetWorld::heading(20)).norm(), 1e-5f);
}

// A start key moved since the last interpolation moves the end key by as much, so the delta
// stays what it was.
TEST(CycleOffsets, AMovedStartMovesTheEndPoseAlong) {
    OffsetWorld w(3);
    interpolation::Interpolator interpolator;
    w.reload(interpolator);
    w.interpolate(interpolator, w.animation, 0);
    const auto deltas = w.offset->position_deltas;
    w.at<Vector3f>(w.p, 10) += Vector3f(1.f, 0.f, 0.f);
    w.interpolate(interpolator, w.animation, 0);
    ASSERT_EQ(w.offset->position_deltas.size(), deltas.size());
    for (std::size_t j = 0; j < deltas.size(); ++j) EXPECT_LT((w.offset->position_deltas[j] - deltas[j]).norm(), 1e-6f);
    EXPECT_LT((w.offset->base_positions[0] - Vector3f(1.f, 0.f, 1.f)).norm(), 1e-6f);
    EXPECT_LT((w.at<Vector3f>(w.p, 20) - Vector3f(1.f, 0.f, 2.f)).norm(), 1e-5f);
}

// A listed data the rig writes at the end frame keeps the rig's value; a root takes the
// start's.
TEST(CycleOffsets, RigWrittenDataKeepTheRigsValueAtTheEnd) {
    OffsetWorld w(3);
    interpolation::Interpolator interpolator;
    w.reload(interpolator);
    w.interpolate(interpolator, w.animation, 0);
    EXPECT_FLOAT_EQ(w.get(w.a[1], 20), w.get(w.a[0], 20));
    EXPECT_FLOAT_EQ(w.get(w.a[2], 20), w.get(w.a[2], 10));
}

// Without an offset record neither step touches the animation.
TEST(CycleOffsets, PlainCyclesLeaveTheAnimationAlone) {
    OffsetWorld w(3, false);
    interpolation::Interpolator interpolator;
    w.reload(interpolator);
    auto before = w.animation;
    w.interpolate(interpolator, w.animation, 0);
    ASSERT_EQ(before.size(), w.animation.size());
    for (int f = 0; f < static_cast<int>(before.size()); ++f) {
        auto& old = before;
        EXPECT_EQ(w.at<Vector3f>(w.p, f), w.at<Vector3f>(w.p, f, &old)) << f;
        EXPECT_EQ(w.at<Vector3f>(w.d, f), w.at<Vector3f>(w.d, f, &old)) << f;
        EXPECT_EQ(w.at<math::Rotation>(w.r, f).angles(), w.at<math::Rotation>(w.r, f, &old).angles()) << f;
        for (const auto& id : w.a)
            EXPECT_EQ(
                w.get(id, f),
                model::values<float>(old[static_cast<std::size_t>(f)])[model::access::type_rank::get(id, w.topology)])
                << f;
    }
}

// A cycle offset that continues a steady walk and turn: the velocities at the pattern's keys
// are the steady rates on both sides, across the seam too, where the neighbour comes from
// the next or the previous repetition.
TEST(CycleOffsets, VelocitiesContinueAcrossTheSeam) {
    OffsetWorld w(3);
    interpolation::Interpolator interpolator;
    w.reload(interpolator);
    w.interpolate(interpolator, w.animation, 3);
    const auto& layer = w.layer();
    const auto check = [&](const update_test::DataId& id, const auto& expected) {
        const auto& data = model::access::data::get(id, w.topology);
        const auto v = getVelocities(data, {10, 15, 20}, layer, w.topology, interpolator, w.animation, w.tangents);
        for (const int f : {10, 15, 20}) {
            SCOPED_TRACE(f);
            const auto& entry = v.at(static_cast<std::uint64_t>(f));
            if (f != 20) {
                EXPECT_LT((std::get<Vector3f>(entry.second) - expected(f)).norm(), 1e-5f);
            }
            if (f != 10) {
                EXPECT_LT((std::get<Vector3f>(entry.first) - expected(f)).norm(), 1e-5f);
            }
        }
    };
    check(w.p, [](int) { return Vector3f(0.f, 0.f, 0.1f); });
    check(w.d, [](int f) {
        const float angle = 0.02f * static_cast<float>(f);
        return Vector3f(-0.02f * std::sin(angle), 0.02f * std::cos(angle), 0.f);
    });
}

void expectSameOffsetWorld(OffsetWorld& w, model::Animation_frames& got, model::Animation_frames& expected, float eps) {
    ASSERT_EQ(got.size(), expected.size());
    for (int f = 0; f < static_cast<int>(got.size()); ++f) {
        for (const auto& id : w.a) {
            const auto rank = model::access::type_rank::get(id, w.topology);
            EXPECT_NEAR(model::values<float>(got[static_cast<std::size_t>(f)])[rank],
                        model::values<float>(expected[static_cast<std::size_t>(f)])[rank], eps)
                << "frame " << f;
        }
        EXPECT_LT((w.at<Vector3f>(w.p, f, &got) - w.at<Vector3f>(w.p, f, &expected)).norm(), eps) << "frame " << f;
        EXPECT_LT((w.at<Vector3f>(w.d, f, &got) - w.at<Vector3f>(w.d, f, &expected)).norm(), eps) << "frame " << f;
        EXPECT_LT(w.at<math::Rotation>(w.r, f, &got)
                      .toQuaternion()
                      .angularDistance(w.at<math::Rotation>(w.r, f, &expected).toQuaternion()),
                  eps)
            << "frame " << f;
    }
}

// Random edits of a scene with an offset cycle: the incremental result equals a fresh reload
// and full evaluation at every frame, the repetitions and the end pose included.
TEST(CycleOffsets, IncrementalEqualsFullAfterRandomEdits) {
    OffsetWorld w(3);
    interpolation::Interpolator interpolator;
    w.reload(interpolator);
    w.interpolate(interpolator, w.animation, 3);
    std::mt19937 random(11);
    for (int step = 0; step < 60; ++step) {
        std::vector<int> frames;
        for (const auto& [f, section] : w.layer().sections) frames.push_back(static_cast<int>(f));
        const int key = frames[random() % frames.size()];
        const float amount = static_cast<float>(random() % 100) * 0.01f;
        bool reloadNeeded = false;
        switch (random() % 6) {
            case 0:
                w.set(w.a[0], key, amount * 10.f);
                w.at<Vector3f>(w.p, key) += Vector3f(amount, 0.f, 0.f);
                break;
            case 1:
                w.at<Vector3f>(w.d, key) = OffsetWorld::heading(key + static_cast<int>(random() % 5));
                w.at<math::Rotation>(w.r, key).angles().x() += amount;
                break;
            case 2:
                w.set(w.a[2], key, w.get(w.a[2], key) + 1e-7f);
                break;
            case 3: {
                // Keys may be added before the cycle and inside its pattern, not in its repetitions.
                int f = 1 + static_cast<int>(random() % 18);
                if (f == 10) f = 12;
                w.layer().sections[static_cast<layers::Frame>(f)].interval.interpolation = Type::BEZIER;
                w.set(w.a[0], f, static_cast<float>(random() % 50));
                w.at<Vector3f>(w.p, f) = OffsetWorld::walk(f) + Vector3f(0.f, amount, 0.f);
                reloadNeeded = true;
                break;
            }
            case 4:
                if (key != 0 && key != 10 && key != 30) {
                    w.layer().sections.erase(static_cast<layers::Frame>(key));
                    reloadNeeded = true;
                }
                break;
            default: {
                static constexpr Type types[] = {Type::BEZIER, Type::LINEAR, Type::STEP, Type::CLAMPED_BEZIER,
                                                 Type::FIXED};
                w.layer().sections[static_cast<layers::Frame>(key)].interval.interpolation = types[random() % 5];
                reloadNeeded = true;
            }
        }
        if (reloadNeeded) w.reload(interpolator);
        w.interpolate(interpolator, w.animation, 3);
        auto expected = w.fresh(3);
        expectSameOffsetWorld(w, w.animation, expected, 1e-4f);
        if (::testing::Test::HasFailure()) FAIL() << "step " << step;
    }
}

}  // namespace
