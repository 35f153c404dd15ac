// Temporary data in relaxation and IK between keys: read from the frame's temporary values, never
// written, and never confused with the Animation data that has the same slot number in a frame.

#include <algorithm>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/ik_solve.h"
#include "domain/scene/interpolation/ik_solve_system.h"
#include "domain/scene/interpolation/relax.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "relax_fixture.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"

namespace relax_test {
namespace {

using Mode = model::Data::Mode;
using Eigen::Vector3f;

const interpolation::Relax_settings kLegacy{100, true};

std::size_t slot(RelaxWorld& w, const DataId& id) {
    return model::access::type_rank::get(id, w.topology);
}

std::vector<bool> flags_of(RelaxWorld& w, const std::vector<DataId>& ids) {
    std::vector<bool> flags;
    for (const auto& d : w.topology.data().get<domain::index::Sequence>())
        flags.push_back(std::find(ids.begin(), ids.end(), d.id) != ids.end());
    return flags;
}

// A relaxation point whose position data are Temporary.
bh::RelaxationPoint& temporary_point(RelaxWorld& w) {
    auto& p = w.add<bh::RelaxationPoint>();
    p.global_position = w.data<Vector3f>(Mode::Temporary);
    p.cached_global_position = w.data<Vector3f>(Mode::Temporary);
    return p;
}

// The frame's direction point is Temporary: it is held at its temporary value, the additional
// point is placed about the axis it gives, and the Animation data of its slot is left alone.
TEST(RelaxTemporaryData, HierarchyHoldsTheTemporaryPointAndLeavesTheAnimationDataOfItsSlot) {
    RelaxWorld w;
    const DataId other = w.data<Vector3f>();
    auto& d = temporary_point(w);
    auto& m = w.point();
    auto& a = w.point(Vector3f(1.f, 0.f, 2.f));
    w.frame(m, d, a, 1.f, 1.f);
    w.finish();
    ASSERT_EQ(slot(w, other), slot(w, d.global_position));
    w.position(other) = Vector3f(7.f, 7.f, 7.f);
    w.position(d.global_position) = Vector3f(0.f, 0.f, 5.f);
    const auto relax = interpolation::load_relax(w.storage(), w.topology, w.settings, w.layout, {});
    interpolation::apply_relax(w.statics, w.values, relax, {}, &w.temporaryValues);
    EXPECT_EQ(w.position(other), Vector3f(7.f, 7.f, 7.f));
    EXPECT_EQ(w.position(d.global_position), Vector3f(0.f, 0.f, 5.f));
    EXPECT_TRUE(w.position(a.global_position).isApprox(Vector3f(1.f, 0.f, 0.f))) << w.position(a.global_position);
    EXPECT_EQ(interpolation::get_affected(relax), flags_of(w, {m.global_position, a.global_position}));
}

// The frame's main point is Temporary: the island holds it at its temporary value and solves the
// direction point against it; neither it nor the Animation data of its slot is written or flagged.
TEST(RelaxTemporaryData, IkHoldsTheTemporaryPointAndLeavesTheAnimationDataOfItsSlot) {
    RelaxWorld w;
    const DataId other = w.data<Vector3f>();
    auto& m = temporary_point(w);
    auto& d = w.point(Vector3f(0.f, 0.f, 3.f));
    auto& a = w.point(Vector3f(1.f, 0.f, 0.5f));
    a.set_after_relaxation = w.setting(true);
    w.frame(m, d, a, 1.f, 1.f);
    w.finish();
    ASSERT_EQ(slot(w, other), slot(w, m.global_position));
    w.position(other) = Vector3f(7.f, 7.f, 7.f);
    w.position(m.global_position) = Vector3f(0.f, 0.f, 5.f);
    w.position(m.cached_global_position) = Vector3f(0.f, 0.f, 5.f);
    std::vector<bool> written(w.topology.data().size(), false);
    interpolation::ik_solve_system(written, w.statics, w.values, w.index(), {}, &w.temporaryValues);
    EXPECT_EQ(w.position(other), Vector3f(7.f, 7.f, 7.f));
    EXPECT_EQ(w.position(m.global_position), Vector3f(0.f, 0.f, 5.f));
    EXPECT_NEAR((w.position(d.global_position) - Vector3f(0.f, 0.f, 5.f)).norm(), 1.f, 2e-3f);
    EXPECT_EQ(written, flags_of(w, {d.global_position}));
}

// A root body whose pose is Temporary: its child is moved onto the root's temporary pose, and
// the Animation pose sharing its slots is neither read nor written.
TEST(RelaxTemporaryData, LegacyRelaxReadsTheTemporaryPoseAndLeavesTheAnimationDataOfItsSlot) {
    RelaxWorld w;
    auto& other = w.body();
    auto& root = w.body(Mode::Temporary);
    auto& child = w.body();
    auto& link = w.connect(root, child);
    w.finish();
    ASSERT_EQ(slot(w, other.position), slot(w, root.position));
    ASSERT_EQ(slot(w, other.rotation), slot(w, root.rotation));
    w.position(other.position) = Vector3f(7.f, 7.f, 7.f);
    w.position(root.position) = Vector3f(0.f, 3.f, 0.f);
    w.position(link.pos_local_first) = Vector3f(1.f, 0.f, 0.f);
    const auto relax = interpolation::load_relax(w.storage(), w.topology, w.settings, w.layout, kLegacy);
    interpolation::apply_relax(w.statics, w.values, relax, kLegacy, &w.temporaryValues);
    EXPECT_EQ(w.position(child.position), Vector3f(1.f, 3.f, 0.f));
    EXPECT_EQ(w.position(other.position), Vector3f(7.f, 7.f, 7.f));
    EXPECT_EQ(w.position(root.position), Vector3f(0.f, 3.f, 0.f));
    EXPECT_EQ(interpolation::get_affected(relax),
              flags_of(w, {other.position, other.rotation, child.position, child.rotation}));
}

// The legacy force solver reads a fixed link's Temporary target from the temporary values, not
// the first body's position, which has the same slot number.
TEST(RelaxTemporaryData, LegacyIkReadsATemporaryTargetFromTheTemporaryValues) {
    RelaxWorld w;
    auto& first = w.body();
    auto& second = w.body();
    auto& link = w.connect(first, second);
    link.is_fixed = w.setting(true);
    link.pos_global_target = w.data<Vector3f>(Mode::Temporary);
    w.finish();
    ASSERT_EQ(slot(w, first.position), slot(w, link.pos_global_target));
    w.position(second.position) = Vector3f(3.f, 0.f, 0.f);
    w.position(link.pos_local_first) = Vector3f(1.f, 0.f, 0.f);
    w.position(link.pos_local_second) = Vector3f(-1.f, 0.f, 0.f);
    const Vector3f target(1.5f, 2.f, 0.f);
    w.position(link.pos_global_target) = target;
    rig_engine::articulated_skeleton::Equilibrate_settings settings;
    settings.legacy_relaxation = true;
    std::vector<bool> written(w.topology.data().size(), false);
    interpolation::ik_solve(written, w.statics, w.values, w.storage(), w.topology, w.settings, w.layout, settings,
                            &w.temporaryValues);
    const auto point = [&](const bh::RigidBody& b, const Vector3f& local) {
        return Vector3f(w.position(b.position) + w.value<math::Rotation>(b.rotation).toQuaternion() * local);
    };
    EXPECT_LT((point(first, Vector3f(1.f, 0.f, 0.f)) - target).norm(), 1e-2f);
    EXPECT_LT((point(second, Vector3f(-1.f, 0.f, 0.f)) - target).norm(), 1e-2f);
    EXPECT_EQ(w.position(link.pos_global_target), target);
}

// Without temporary values a Temporary reference cannot be read: the model's own failure, not a
// read of another data's slot.
TEST(RelaxTemporaryData, WithoutTemporaryValuesTheReadFails) {
    RelaxWorld w;
    auto& d = temporary_point(w);
    auto& m = w.point();
    auto& a = w.point();
    w.frame(m, d, a, 1.f, 1.f);
    w.finish();
    const auto index = w.index();
    ASSERT_EQ(index.points.size(), 3u);
    std::size_t temporaries = 0;
    for (const auto& p : index.points)
        temporaries += std::holds_alternative<interpolation::Temporary_rank>(p.global_position.ref) ? 1 : 0;
    EXPECT_EQ(temporaries, 1u);
    const auto relax = interpolation::load_relax(w.storage(), w.topology, w.settings, w.layout, {});
    try {
        interpolation::apply_relax(w.statics, w.values, relax, {});
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Data source for mode 'temporary' not available");
    }
}

// The affected flags live in the description, so only a description that outlives the call may
// be asked for them.
template <class T>
concept Affected_readable = requires(T&& relax) {
    interpolation::get_affected(std::forward<T>(relax));
};
static_assert(Affected_readable<const interpolation::Relax_variant&>);
static_assert(Affected_readable<interpolation::Relax_variant&>);
static_assert(!Affected_readable<const interpolation::Relax&>);
static_assert(!Affected_readable<const interpolation::Relax_hierarchy&>);
static_assert(!Affected_readable<interpolation::Relax_variant&&>);

}  // namespace
}  // namespace relax_test
