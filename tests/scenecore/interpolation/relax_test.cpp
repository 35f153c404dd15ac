// The relax hierarchy, IK between keys and the relaxation of a frame.

#include "domain/scene/interpolation/relax.h"

#include <gtest/gtest.h>

#include "domain/scene/interpolation/ik_solve_system.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "relax_fixture.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"

namespace relax_test {
namespace {

using Kind = interpolation::Relax_constraint_kind;

std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(RelaxHierarchy, SharedDirectionPointsAndCyclesAreRejected) {
    {
        RelaxWorld w;
        auto& a = w.point();
        auto& b = w.point();
        auto& c = w.point();
        w.frame(a, b, c, 1.f, 1.f);
        w.frame(c, b, a, 1.f, 1.f);
        w.finish();
        EXPECT_EQ(error_of([&] { interpolation::make_relax_hierarchy(w.index()); }),
                  "relax_hierarchy_incorrect_constraints");
    }
    {
        RelaxWorld w;
        auto& a = w.point();
        auto& b = w.point();
        auto& c = w.point();
        w.frame(a, b, c, 1.f, 1.f);
        w.frame(b, a, c, 1.f, 1.f);
        w.finish();
        EXPECT_EQ(error_of([&] { interpolation::make_relax_hierarchy(w.index()); }),
                  "relax_hierarchy_constraints_cycle");
    }
}

// Two frames in a line, parent second in the behaviour order: the order puts it first, and a
// node lists its entries by priority.
TEST(RelaxHierarchy, OrdersParentsFirstAndNodesByPriority) {
    RelaxWorld w;
    auto& p0 = w.point();
    auto& p1 = w.point();
    auto& p2 = w.point();
    auto& p3 = w.point();
    auto& p4 = w.point();
    auto& child = w.frame(p1, p3, p4, 1.f, 1.f);
    auto& parent = w.frame(p0, p1, p2, 1.f, 1.f);
    auto& chain = w.add<bh::ClassicChain>();
    chain.frames = {parent.id, child.id};
    chain.start_point = p0.id;
    chain.end_point = p3.id;
    auto& pole = w.add<bh::PoleConstraint>();
    pole.chain = chain.id;
    auto& pof = w.add<bh::PointOnFrame>();
    pof.frame = parent.id;
    pof.relaxation_point = p4.id;
    auto& twist = w.add<bh::TwistDistribution>();
    twist.frames = {parent.id, child.id};
    w.finish();
    const auto h = interpolation::make_relax_hierarchy(w.index());
    ASSERT_EQ(h.index.frames.size(), 2u);
    const int parentIndex = static_cast<int>(w.pointIndex(h.index, p0)) == h.index.frames[0].main_point ? 0 : 1;
    const int childIndex = 1 - parentIndex;
    EXPECT_EQ(h.order, (std::vector<int>{parentIndex, childIndex}));
    EXPECT_EQ(h.nodes[static_cast<std::size_t>(parentIndex)],
              (std::vector<interpolation::Relax_constraint>{{Kind::Twist_distribution_constraint, 0},
                                                            {Kind::Pole_constraint, 0},
                                                            {Kind::Chain_constraint, 0},
                                                            {Kind::Frame_constraint, parentIndex},
                                                            {Kind::Point_on_frame_constraint, 0}}));
    EXPECT_EQ(h.nodes[static_cast<std::size_t>(childIndex)],
              (std::vector<interpolation::Relax_constraint>{{Kind::Frame_constraint, childIndex}}));
}

// A three-frame chain pulled apart relaxes to its lengths; a pole keeps it in its plane.
TEST(RelaxHierarchy, ChainsReachTheirLengthsAndPolesTheirPlane) {
    for (const bool withPole : {false, true}) {
        RelaxWorld w;
        std::vector<bh::RelaxationPoint*> axis;
        std::vector<bh::RelaxationPoint*> side;
        for (int i = 0; i < 4; ++i)
            axis.push_back(&w.point(Eigen::Vector3f(1.3f * float(i), 0.3f * float(i % 2), 0.2f * float(i))));
        for (int i = 0; i < 3; ++i) side.push_back(&w.point(Eigen::Vector3f(1.3f * float(i), 1.f, 0.f)));
        axis.back()->is_fixed = w.setting(true);
        axis.front()->is_fixed = w.setting(true);
        auto& chain = w.add<bh::ClassicChain>();
        for (int i = 0; i < 3; ++i) chain.frames.push_back(w.frame(*axis[i], *axis[i + 1], *side[i], 1.f, 0.5f).id);
        chain.start_point = axis.front()->id;
        chain.end_point = axis.back()->id;
        if (withPole) {
            auto& pole = w.add<bh::PoleConstraint>();
            pole.chain = chain.id;
            pole.direction = w.data<Eigen::Vector3f>(model::Data::Mode::Static);
        }
        w.finish();
        if (withPole) {
            auto& pole =
                static_cast<const bh::PoleConstraint&>(**w.topology.behaviours().get<domain::index::byType>().find(
                    std::type_index(typeid(bh::PoleConstraint))));
            w.position(pole.direction) = Eigen::Vector3f(0.f, 0.f, 1.f);
        }
        // Ends 2.5 apart: a chain of three unit frames can bend to reach them.
        w.position(axis.back()->global_position) = Eigen::Vector3f(2.5f, 0.f, 0.f);
        const auto h = interpolation::make_relax_hierarchy(w.index());
        interpolation::Relax_settings settings;
        settings.relaxChainIterations = 1000;
        interpolation::apply_relax_hierarchy(w.statics, w.values, h, settings);
        for (int i = 0; i < 3; ++i) {
            const float length =
                (w.position(axis[i + 1]->global_position) - w.position(axis[i]->global_position)).norm();
            EXPECT_NEAR(length, 1.f, 1e-5f) << withPole << i;
            EXPECT_NEAR((w.position(side[i]->global_position) - w.position(axis[i]->global_position)).norm(), 0.5f,
                        1e-5f);
        }
        EXPECT_EQ(w.position(axis.back()->global_position), Eigen::Vector3f(2.5f, 0.f, 0.f));
        if (withPole) {
            // The plane through the axis (x) and the pole (z) is y = 0.
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(w.position(axis[i]->global_position).y(), 0.f, 1e-5f);
        }
    }
}

TEST(RelaxHierarchy, FrameOnCoincidentPointsTakesTheXAxis) {
    RelaxWorld w;
    auto& m = w.point(Eigen::Vector3f(1.f, 2.f, 3.f));
    auto& d = w.point(Eigen::Vector3f(1.f, 2.f, 3.f));
    auto& a = w.point(Eigen::Vector3f(1.f, 5.f, 3.f));
    w.frame(m, d, a, 2.f, 1.f);
    w.finish();
    interpolation::apply_relax_hierarchy(w.statics, w.values, interpolation::make_relax_hierarchy(w.index()), {});
    EXPECT_EQ(w.position(d.global_position), Eigen::Vector3f(3.f, 2.f, 3.f));
    EXPECT_TRUE(w.position(a.global_position).isApprox(Eigen::Vector3f(1.f, 3.f, 3.f)));
}

// Was: "Failed to create frame transform" ended the whole evaluation.
TEST(RelaxHierarchy, PointOnDegenerateFrameIsSkipped) {
    RelaxWorld w;
    auto& m = w.point(Eigen::Vector3f(0.f, 0.f, 0.f));
    auto& d = w.point(Eigen::Vector3f(1.f, 0.f, 0.f));
    auto& a = w.point(Eigen::Vector3f(2.f, 0.f, 0.f));
    auto& p = w.point(Eigen::Vector3f(7.f, 7.f, 7.f));
    auto& f = w.frame(m, d, a, 1.f, 0.f);
    auto& pof = w.add<bh::PointOnFrame>();
    pof.frame = f.id;
    pof.relaxation_point = p.id;
    w.finish();
    const auto h = interpolation::make_relax_hierarchy(w.index());
    EXPECT_NO_THROW(interpolation::apply_relax_hierarchy(w.statics, w.values, h, {}));
    EXPECT_EQ(w.position(p.global_position), Eigen::Vector3f(7.f, 7.f, 7.f));
}

// Was: a bad variant access at every frame.
TEST(RelaxHierarchy, StaticPointIsHeldAndNeitherWrittenNorAffected) {
    RelaxWorld w;
    auto& m = w.add<bh::RelaxationPoint>();
    m.global_position = w.data<Eigen::Vector3f>(model::Data::Mode::Static);
    m.cached_global_position = w.data<Eigen::Vector3f>(model::Data::Mode::Static);
    auto& d = w.point(Eigen::Vector3f(0.f, 3.f, 0.f));
    auto& a = w.point(Eigen::Vector3f(1.f, 0.f, 0.f));
    w.frame(m, d, a, 1.f, 1.f);
    w.finish();
    const auto relax = interpolation::load_relax(w.storage(), w.topology, w.settings, w.layout, {});
    const auto before = model::values<Eigen::Vector3f>(w.statics);
    EXPECT_NO_THROW(interpolation::apply_relax(w.statics, w.values, relax, {}));
    EXPECT_EQ(model::values<Eigen::Vector3f>(w.statics), before);
    EXPECT_TRUE(w.position(d.global_position).isApprox(Eigen::Vector3f(0.f, 1.f, 0.f)));
    const auto& affected = interpolation::get_affected(relax);
    const auto& sequence = w.topology.data().get<domain::index::Sequence>();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        EXPECT_EQ(affected[i], sequence[i].id == d.global_position || sequence[i].id == a.global_position) << i;
    }
}

// IK between keys.

struct Ik_world {
    RelaxWorld w;
    bh::RelaxationPoint* m;
    bh::RelaxationPoint* d;
    bh::RelaxationPoint* a;
    explicit Ik_world(bool staticMain) {
        if (staticMain) {
            m = &w.add<bh::RelaxationPoint>();
            m->global_position = w.data<Eigen::Vector3f>(model::Data::Mode::Static);
            m->cached_global_position = w.data<Eigen::Vector3f>(model::Data::Mode::Static);
        } else {
            m = &w.point();
            m->is_fixed = w.setting(true);
        }
        d = &w.point(Eigen::Vector3f(0.f, 0.f, 3.f));
        a = &w.point(Eigen::Vector3f(1.f, 0.f, 0.5f));
        a->set_after_relaxation = w.setting(true);
        w.frame(*m, *d, *a, 1.f, 1.f);
        w.finish();
    }
};

TEST(IkSolveSystem, SolvesIslandsAndWritesAndFlagsTheirPoints) {
    for (const bool staticMain : {false, true}) {
        Ik_world world(staticMain);
        auto& w = world.w;
        std::vector<bool> written(w.topology.data().size(), false);
        const auto statics = model::values<Eigen::Vector3f>(w.statics);
        interpolation::ik_solve_system(written, w.statics, w.values, w.index(), {});
        EXPECT_EQ(model::values<Eigen::Vector3f>(w.statics), statics);
        EXPECT_NEAR((w.position(world.d->global_position) - w.position(world.m->global_position)).norm(), 1.0f, 2e-3f)
            << staticMain;
        EXPECT_EQ(w.position(world.a->global_position), Eigen::Vector3f(1.f, 0.f, 0.5f));
        const auto& sequence = w.topology.data().get<domain::index::Sequence>();
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            const bool expected = sequence[i].id == world.d->global_position ||
                                  (!staticMain && sequence[i].id == world.m->global_position);
            EXPECT_EQ(written[i], expected) << staticMain << i;
        }
        EXPECT_EQ(w.position(world.m->global_position), Eigen::Vector3f::Zero());
    }
}

TEST(IkSolveSystem, NoConstraintsLeaveTheFrame) {
    RelaxWorld w;
    w.point(Eigen::Vector3f(1.f, 2.f, 3.f));
    w.finish();
    const auto values = model::values<Eigen::Vector3f>(w.values);
    std::vector<bool> written(w.topology.data().size(), false);
    interpolation::ik_solve(written, w.statics, w.values, w.storage(), w.topology, w.settings, w.layout, {});
    EXPECT_EQ(model::values<Eigen::Vector3f>(w.values), values);
    EXPECT_EQ(written, std::vector<bool>(w.topology.data().size(), false));
}

}  // namespace
}  // namespace relax_test
