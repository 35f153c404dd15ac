// IK between keys: the pass masks of the island solver and the legacy force solver's filters.

#include <algorithm>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/ik_solve.h"
#include "domain/scene/interpolation/ik_solve_system.h"
#include "domain/scene/model/behaviours/attraction_point.h"
#include "domain/scene/model/behaviours/center_of_mass.h"
#include "relax_fixture.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"

namespace relax_test {
namespace {

using Mode = model::Data::Mode;
namespace sk = rig_engine::articulated_skeleton::system_types;
using rig_engine::articulated_skeleton::Equilibrate_settings;

std::vector<bool> flags_of(RelaxWorld& w, const std::vector<DataId>& ids) {
    std::vector<bool> flags;
    for (const auto& d : w.topology.data().get<domain::index::Sequence>())
        flags.push_back(std::find(ids.begin(), ids.end(), d.id) != ids.end());
    return flags;
}

enum class Hold { Free, Actual, Fixed };

struct Pass_case {
    std::string name;
    Hold direction;
    bool allFixed;
    bool secondPass;
    // The direction point reaches the frame's length; otherwise it stays where it was.
    bool reaches;
};

class IkPasses : public ::testing::TestWithParam<Pass_case> {};

// A frame of length 1 on a fixed main point, its direction point 3 away.
TEST_P(IkPasses, HoldActualPointsInTheFirstPassAndFixedOnesInBoth) {
    const auto& param = GetParam();
    RelaxWorld w;
    auto& m = w.point();
    auto& d = w.point(Eigen::Vector3f(0.f, 0.f, 3.f));
    auto& a = w.point(Eigen::Vector3f(1.f, 0.f, 0.5f));
    m.is_fixed = w.setting(true);
    if (param.direction == Hold::Actual) d.is_actual = w.setting(true);
    if (param.direction == Hold::Fixed) d.is_fixed = w.setting(true);
    if (param.allFixed) a.is_fixed = w.setting(true);
    w.frame(m, d, a, 1.f, 1.f);
    w.finish();
    Equilibrate_settings settings;
    settings.second_pass_without_actual_points = param.secondPass;
    std::vector<bool> written(w.topology.data().size(), false);
    interpolation::ik_solve_system(written, w.statics, w.values, w.index(), settings);
    EXPECT_EQ(w.position(m.global_position), Eigen::Vector3f::Zero());
    if (param.reaches) {
        EXPECT_NEAR(w.position(d.global_position).norm(), 1.f, 2e-3f);
    } else {
        EXPECT_EQ(w.position(d.global_position), Eigen::Vector3f(0.f, 0.f, 3.f));
    }
    if (param.allFixed) {
        EXPECT_EQ(w.position(a.global_position), Eigen::Vector3f(1.f, 0.f, 0.5f));
    }
    EXPECT_TRUE(w.position(a.global_position).allFinite());
    EXPECT_EQ(written, flags_of(w, {m.global_position, d.global_position, a.global_position}));
}

INSTANTIATE_TEST_SUITE_P(IkBetweenKeys, IkPasses,
                         ::testing::Values(Pass_case{"FreeInOnePass", Hold::Free, false, false, true},
                                           Pass_case{"ActualWithoutSecondPass", Hold::Actual, false, false, false},
                                           Pass_case{"ActualFreedBySecondPass", Hold::Actual, false, true, true},
                                           Pass_case{"FixedInBothPasses", Hold::Fixed, false, true, false},
                                           Pass_case{"AllFixedIsland", Hold::Fixed, true, true, false}),
                         [](const auto& info) { return info.param.name; });

// A chain's own constraints may not move its start and end; the others may.
TEST(IkBetweenKeys, ChainGroupsHoldTheChainEnds) {
    sk::System system;
    system.points.assign(4, Eigen::Vector3d::Zero());
    system.cached_points = system.points;
    system.constraints.frames = {sk::Frame{0, 1, 2, 1.0, 1.0, 0.0}, sk::Frame{0, 1, 3, 1.0, 1.0, 0.0}};
    system.constraints.chains = {sk::Chain{{1}, 0, 1}};
    system.group.constraints = {sk::Index<sk::Frame>{0}};
    system.chain_groups = {sk::Constraint_group{{sk::Index<sk::Frame>{1}}}};
    for (const bool startFree : {true, false}) {
        sk::Movable mask(4, true);
        mask[0] = startFree;
        interpolation::prepare_system_pass(system, mask);
        ASSERT_EQ(system.bindings.frames.size(), 2u);
        EXPECT_EQ(system.bindings.frames[0].length_points.size(), startFree ? 2u : 1u);
        EXPECT_EQ(system.bindings.frames[0].frame_points.size(), startFree ? 3u : 2u);
        EXPECT_TRUE(system.bindings.frames[1].length_points.empty());
        EXPECT_EQ(system.bindings.frames[1].frame_points.size(), 1u);
    }
}

// The legacy force solver: two unit bodies 3 apart, joined by a connection whose points are 1
// apart, with a target above them.

enum class Link { Plain, Fixed, Actual, Inactive, SameBody, ActualOnMissingSetting };
enum class Extra { None, SecondBodyOnMissingCombine, FirstBodyStatic, MassCentreOfUnusedBodies, AttractionOnMissing };
// Solved: only finite; the static first body's pose is read, never written.
enum class Outcome { Joined, AtTarget, Unchanged, Solved };

struct Legacy_case {
    std::string name;
    Link link;
    Extra extra;
    Outcome outcome;
};

class LegacyIk : public ::testing::TestWithParam<Legacy_case> {};

TEST_P(LegacyIk, UsesOnlyValidBodiesAndLinks) {
    const auto& param = GetParam();
    RelaxWorld w;
    auto& first = w.body(param.extra == Extra::FirstBodyStatic ? Mode::Static : Mode::Animation);
    auto& second = w.body();
    const SettingId missing(Guid::generateGuid());
    if (param.extra == Extra::SecondBodyOnMissingCombine) second.combine_with_parent = missing;
    auto& link = w.connect(first, param.link == Link::SameBody ? first : second);
    if (param.link == Link::Fixed || param.link == Link::SameBody) link.is_fixed = w.setting(true);
    if (param.link == Link::Actual) link.is_actual = w.setting(true);
    if (param.link == Link::ActualOnMissingSetting) link.is_actual = missing;
    if (param.link == Link::Inactive) link.is_active = w.setting(false);
    auto& unused = w.body();
    unused.mass = DataId();
    if (param.extra == Extra::MassCentreOfUnusedBodies) {
        auto& centre = w.add<bh::CenterOfMass>();
        centre.rigid_bodies = {unused.id};
        centre.is_fixed = w.setting(true);
        centre.pos_global_target = link.pos_global_target;
    }
    if (param.extra == Extra::AttractionOnMissing) {
        auto& attraction = w.add<bh::AttractionPoint>();
        attraction.rigid_body = second.id;
        attraction.pos_local_body = link.pos_local_second;
        attraction.pos_global_target = link.pos_global_target;
        attraction.is_fixed = missing;
    }
    w.finish();
    w.position(second.position) = Eigen::Vector3f(3.f, 0.f, 0.f);
    w.position(link.pos_local_first) = Eigen::Vector3f(1.f, 0.f, 0.f);
    w.position(link.pos_local_second) = Eigen::Vector3f(-1.f, 0.f, 0.f);
    const Eigen::Vector3f target(1.5f, 2.f, 0.f);
    w.position(link.pos_global_target) = target;
    const auto statics = model::values<Eigen::Vector3f>(w.statics);

    Equilibrate_settings settings;
    settings.legacy_relaxation = true;
    std::vector<bool> written(w.topology.data().size(), false);
    interpolation::ik_solve(written, w.statics, w.values, w.storage(), w.topology, w.settings, w.layout, settings);

    const auto point = [&](const bh::RigidBody& b, const Eigen::Vector3f& local) {
        return Eigen::Vector3f(w.position(b.position) + w.value<math::Rotation>(b.rotation).toQuaternion() * local);
    };
    const Eigen::Vector3f p1 = point(first, Eigen::Vector3f(1.f, 0.f, 0.f));
    const Eigen::Vector3f p2 = point(second, Eigen::Vector3f(-1.f, 0.f, 0.f));
    ASSERT_TRUE(p1.allFinite() && p2.allFinite());
    switch (param.outcome) {
        case Outcome::Joined:
            EXPECT_LT((p1 - p2).norm(), 1e-2f);
            EXPECT_GT((p1 - target).norm(), 0.5f);
            break;
        case Outcome::AtTarget:
            EXPECT_LT((p1 - target).norm(), 1e-2f);
            EXPECT_LT((p2 - target).norm(), 1e-2f);
            break;
        case Outcome::Solved:
            break;
        case Outcome::Unchanged:
            EXPECT_LT((p1 - Eigen::Vector3f(1.f, 0.f, 0.f)).norm(), 1e-6f);
            EXPECT_LT((p2 - Eigen::Vector3f(2.f, 0.f, 0.f)).norm(), 1e-6f);
            break;
    }
    EXPECT_EQ(model::values<Eigen::Vector3f>(w.statics), statics);
    std::vector<DataId> flagged{second.position, second.rotation};
    if (param.extra == Extra::SecondBodyOnMissingCombine) flagged.clear();
    if (param.extra != Extra::FirstBodyStatic) flagged.insert(flagged.end(), {first.position, first.rotation});
    EXPECT_EQ(written, flags_of(w, flagged));
}

INSTANTIATE_TEST_SUITE_P(
    IkBetweenKeys, LegacyIk,
    ::testing::Values(
        Legacy_case{"PlainLinkJoins", Link::Plain, Extra::None, Outcome::Joined},
        Legacy_case{"FixedLinkReachesItsTarget", Link::Fixed, Extra::None, Outcome::AtTarget},
        Legacy_case{"ActualLinkReachesItsTargetThenJoins", Link::Actual, Extra::None, Outcome::AtTarget},
        Legacy_case{"ActualOnMissingSettingJoins", Link::ActualOnMissingSetting, Extra::None, Outcome::Joined},
        Legacy_case{"InactiveLinkIsIgnored", Link::Inactive, Extra::None, Outcome::Unchanged},
        Legacy_case{"LinkOfABodyWithItselfIsIgnored", Link::SameBody, Extra::None, Outcome::Unchanged},
        Legacy_case{"BodyOnMissingCombineSettingIsUnused", Link::Fixed, Extra::SecondBodyOnMissingCombine,
                    Outcome::Unchanged},
        Legacy_case{"StaticPoseIsNeitherWrittenNorFlagged", Link::Plain, Extra::FirstBodyStatic, Outcome::Solved},
        Legacy_case{"MassCentreOfUnusedBodiesIsHarmless", Link::Plain, Extra::MassCentreOfUnusedBodies,
                    Outcome::Joined},
        Legacy_case{"AttractionOnMissingSettingIsUnused", Link::Plain, Extra::AttractionOnMissing, Outcome::Joined}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace relax_test
