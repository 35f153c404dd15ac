// The relax index built from behaviours, the solver constraints of an island and the islands.

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/island_system.h"
#include "relax_fixture.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace relax_test {
namespace {

namespace ic = interpolation::indexed_constraint;

// Five points, a frame on the first three, a chain over it with a pole, a point on the frame,
// a distance limit from that point to the fifth, a rotation and a twist distribution.
struct Rig {
    explicit Rig(RelaxWorld& w) {
        for (int i = 0; i < 5; ++i) p.push_back(&w.point(Eigen::Vector3f(float(i), 0.f, 0.f)));
        frame = &w.frame(*p[0], *p[1], *p[2], 1.f, 0.5f);
        chain = &w.add<bh::ClassicChain>();
        chain->frames = {frame->id};
        chain->start_point = p[0]->id;
        chain->end_point = p[1]->id;
        pof = &w.add<bh::PointOnFrame>();
        pof->frame = frame->id;
        pof->relaxation_point = p[3]->id;
        limit = &w.add<bh::DistanceLimitConstraint>();
        limit->parent_point = p[3]->id;
        limit->child_point = p[4]->id;
        pole = &w.add<bh::PoleConstraint>();
        pole->chain = chain->id;
        rotation = &w.add<bh::RotationConstraint>();
        rotation->child_frame = frame->id;
        twist = &w.add<bh::TwistDistribution>();
        twist->frames = {frame->id};
        orthogonal = &w.add<bh::OrthogonalAdditionalConstraint>();
        orthogonal->chain = chain->id;
        orthogonal->offsets = {w.floatData(0.f)};
    }
    std::vector<bh::RelaxationPoint*> p;
    bh::TriangleRelaxationFrame* frame;
    bh::ClassicChain* chain;
    bh::PointOnFrame* pof;
    bh::DistanceLimitConstraint* limit;
    bh::PoleConstraint* pole;
    bh::RotationConstraint* rotation;
    bh::TwistDistribution* twist;
    bh::OrthogonalAdditionalConstraint* orthogonal;
};

struct Cascade {
    std::string name;
    std::function<void(RelaxWorld&, Rig&)> edit;
    // points, frames, chains, points on frames, distance limits, poles, rotations, twists, orthogonals
    std::array<std::size_t, 9> sizes;
};

class FilterCascades : public ::testing::TestWithParam<Cascade> {};

TEST_P(FilterCascades, LeaveOutWhatDependsOnALeftOutBehaviour) {
    RelaxWorld w;
    Rig rig(w);
    GetParam().edit(w, rig);
    w.finish();
    interpolation::Relax_index index;
    ASSERT_NO_THROW(index = w.index());
    const std::array<std::size_t, 9> sizes{index.points.size(),
                                           index.frames.size(),
                                           index.classic_chains.size(),
                                           index.points_on_frames.size(),
                                           index.distance_limits.size(),
                                           index.poles.size(),
                                           index.rotations.size(),
                                           index.twist_distributions.size(),
                                           index.orthogonal_additionals.size()};
    EXPECT_EQ(sizes, GetParam().sizes);
    EXPECT_EQ(index.point_data_flags.size(), w.topology.data().size());
    std::size_t flagged = 0;
    for (const bool f : index.point_data_flags) flagged += f ? 1 : 0;
    EXPECT_EQ(flagged, index.points.size());
}

const SettingId kMissing(Guid::generateGuid());

INSTANTIATE_TEST_SUITE_P(
    RelaxIndex, FilterCascades,
    ::testing::Values(
        Cascade{"Complete", [](RelaxWorld&, Rig&) {}, {5, 1, 1, 1, 1, 1, 1, 1, 1}},
        Cascade{"MainPointFixedOnMissingSetting",
                [](RelaxWorld&, Rig& r) { r.p[0]->is_fixed = kMissing; },
                {4, 0, 0, 0, 1, 0, 0, 0, 0}},
        Cascade{"PointOnFramePointMissing", [](RelaxWorld&, Rig& r) { r.p[3]->is_actual = kMissing; },
                {4, 1, 1, 0, 0, 1, 1, 1, 1}},
        Cascade{"InactiveChain", [](RelaxWorld& w, Rig& r) { r.chain->is_active = w.setting(false); },
                {5, 1, 0, 1, 1, 0, 1, 1, 0}},
        Cascade{"ActiveChain", [](RelaxWorld& w, Rig& r) { r.chain->is_active = w.setting(true); },
                {5, 1, 1, 1, 1, 1, 1, 1, 1}},
        Cascade{"ChainOnMissingActivity", [](RelaxWorld&, Rig& r) { r.chain->is_active = kMissing; },
                {5, 1, 0, 1, 1, 0, 1, 1, 0}},
        Cascade{"FrameLengthNull",
                [](RelaxWorld&, Rig& r) { r.frame->main_direction_length = DataId(); },
                {5, 0, 0, 0, 1, 0, 0, 0, 0}},
        Cascade{"FrameLengthNotInTopology",
                [](RelaxWorld&, Rig& r) { r.frame->main_direction_length = DataId(Guid::generateGuid()); },
                {5, 0, 0, 0, 1, 0, 0, 0, 0}},
        Cascade{"PoleDirectionNotInTopology",
                [](RelaxWorld&, Rig& r) { r.pole->direction = DataId(Guid::generateGuid()); },
                {5, 1, 1, 1, 1, 0, 1, 1, 1}},
        Cascade{"RotationWithoutChildFrame", [](RelaxWorld&, Rig& r) { r.rotation->child_frame = {}; },
                {5, 1, 1, 1, 1, 1, 0, 1, 1}},
        Cascade{"RotationWithWorldParent", [](RelaxWorld&, Rig& r) { r.rotation->parent_frame = {}; },
                {5, 1, 1, 1, 1, 1, 1, 1, 1}},
        Cascade{"EmptyChainAndTwist",
                [](RelaxWorld&, Rig& r) {
                    r.chain->frames.clear();
                    r.twist->frames.clear();
                },
                {5, 1, 0, 1, 1, 0, 1, 0, 0}},
        Cascade{"OrthogonalOffsetNull", [](RelaxWorld&, Rig& r) { r.orthogonal->offsets = {DataId()}; },
                {5, 1, 1, 1, 1, 1, 1, 1, 0}},
        Cascade{"OrthogonalOffsetNotInTopology",
                [](RelaxWorld&, Rig& r) { r.orthogonal->offsets = {DataId(Guid::generateGuid())}; },
                {5, 1, 1, 1, 1, 1, 1, 1, 0}},
        Cascade{"OrthogonalOffsetMissing", [](RelaxWorld&, Rig& r) { r.orthogonal->offsets.clear(); },
                {5, 1, 1, 1, 1, 1, 1, 1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(RelaxIndex, NullOptionalDataReadsItsDefault) {
    RelaxWorld w;
    Rig rig(w);
    w.finish();
    const auto index = w.index();
    ASSERT_EQ(index.frames.size(), 1u);
    EXPECT_EQ(index.frames[0].additional_offset.ref,
              (interpolation::Value_ref<float>{interpolation::Default_rank{9}}.ref));
    EXPECT_EQ(index.poles[0].direction.ref,
              (interpolation::Value_ref<Eigen::Vector3f>{interpolation::Default_rank{0}}.ref));
    const interpolation::Relax_index_storage storage{w.statics, w.values};
    EXPECT_EQ(storage.at(index.frames[0].additional_offset), 0.f);
    EXPECT_EQ(storage.at(index.poles[0].direction), Eigen::Vector3f::Zero());
    EXPECT_EQ(storage.at(index.frames[0].main_direction_length), 1.f);
    EXPECT_EQ(storage.at(index.points[2].global_position), Eigen::Vector3f(2.f, 0.f, 0.f));
    EXPECT_THROW(storage.at(interpolation::Value_ref<float>{interpolation::Default_rank{0}}), std::bad_variant_access);
    EXPECT_THROW(storage.at(interpolation::Value_ref<float>{interpolation::Animation_rank{1000}}), std::out_of_range);
}

TEST(RelaxIndex, PointFlagsReadTheirSettings) {
    RelaxWorld w;
    auto& a = w.point();
    a.is_fixed = w.setting(true);
    a.set_after_relaxation = w.setting(false);
    auto& b = w.point();
    b.is_actual = w.setting(true);
    w.finish();
    const auto index = w.index();
    ASSERT_EQ(index.points.size(), 2u);
    const auto& pa = index.points.at(w.pointIndex(index, a));
    const auto& pb = index.points.at(w.pointIndex(index, b));
    EXPECT_TRUE(pa.is_fixed);
    EXPECT_FALSE(pa.is_actual);
    EXPECT_FALSE(pa.set_after_relaxation);
    EXPECT_TRUE(pb.is_actual);
    EXPECT_FALSE(pb.is_fixed);
}

// Local solver constraints.

template <class T>
interpolation::Value_ref<T> def(int kind) {
    return {interpolation::Default_rank{kind}};
}
template <class T>
interpolation::Value_ref<T> stat(int rank) {
    return {interpolation::Static_rank{rank}};
}

struct Local_world {
    model::Data_value_storage statics;
    model::Data_value_storage frame;
    Local_world() {
        model::values<float>(statics) = {5.f, 2.f};
        model::values<int>(statics) = {0, 1, 2, 3, -1};
    }
    interpolation::Relax_index_storage storage() const { return {statics, frame}; }
};

TEST(LocalSolverConstraints, DistanceLimitsAreOrdered) {
    Local_world w;
    const ic::Local_maps maps{ic::Global_to_local_index_map(3, {2, 0}), {}, {}, {}};
    const std::vector<ic::Distance_limit> limits{{0, 2, stat<float>(0), stat<float>(1), def<bool>(6), def<bool>(5)},
                                                 {2, 0, stat<float>(1), stat<float>(1), def<bool>(5), def<bool>(6)}};
    const auto local = ic::Distance_limit::make_local_solver_constraints(limits, {0, 1}, w.storage(), maps);
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0].first_point, 1);
    EXPECT_EQ(local[0].second_point, 0);
    EXPECT_EQ(local[0].min_distance, 2.f);
    EXPECT_EQ(local[0].max_distance, 5.f);
    EXPECT_TRUE(local[0].move_first_point);
    EXPECT_FALSE(local[0].move_second_point);
    EXPECT_EQ(local[1].min_distance, 2.f);
    EXPECT_EQ(local[1].max_distance, 2.f);
    EXPECT_THROW(ic::Distance_limit::make_local_solver_constraints(limits, {0}, w.storage(),
                                                                   {ic::Global_to_local_index_map(3, {0}), {}, {}, {}}),
                 std::out_of_range);
}

TEST(LocalSolverConstraints, GlobalToLocalMapKeepsTheLastPosition) {
    const ic::Global_to_local_index_map map(4, {3, 1, 3});
    EXPECT_EQ(map.at(3), 2);
    EXPECT_EQ(map.at(1), 1);
    try {
        (void)map.at(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "index is not selected");
    }
    EXPECT_THROW((void)map.at(4), std::out_of_range);
    EXPECT_THROW(ic::Global_to_local_index_map(2, {2}), std::out_of_range);
}

struct Axes_case {
    std::string name;
    // Ranks into the static ints {0, 1, 2, 3, -1} of x, y, z.
    std::array<int, 3> axes;
    bool valid;
    std::array<std::vector<int>, 3> forward;
    std::array<std::vector<int>, 3> inverse;
};

class TransformationAxes : public ::testing::TestWithParam<Axes_case> {};

TEST_P(TransformationAxes, FollowTheMappingAndItsValidity) {
    Local_world w;
    ic::Transformation t;
    t.child_frame = 0;
    t.affects_parent = def<bool>(6);
    t.affects_child = def<bool>(6);
    t.parent_transform_type = stat<int>(1);
    t.child_transform_type = stat<int>(0);
    t.extrapolate = def<bool>(5);
    for (auto* r :
         {&t.source_range_min, &t.source_range_max, &t.target_range_min, &t.target_range_max, &t.translation_offset})
        *r = def<Eigen::Vector3f>(0);
    t.rotation_offset = def<math::Rotation>(3);
    t.x_source_axis = stat<int>(GetParam().axes[0]);
    t.y_source_axis = stat<int>(GetParam().axes[1]);
    t.z_source_axis = stat<int>(GetParam().axes[2]);
    const ic::Local_maps maps{{}, ic::Global_to_local_index_map(1, {0}), {}, {}};
    const auto local = ic::Transformation::make_local_solver_constraints({t}, {0}, w.storage(), maps);
    ASSERT_EQ(local.size(), 1u);
    const auto& c = local[0];
    EXPECT_EQ(c.valid, GetParam().valid);
    EXPECT_EQ(c.forward_axes, GetParam().forward);
    EXPECT_EQ(c.inverse_axes, GetParam().inverse);
    EXPECT_EQ(c.parent_frame.value, -1);
    EXPECT_FALSE(c.affects_parent);  // a world parent
    EXPECT_TRUE(c.affects_child);
    if (!GetParam().valid) {
        EXPECT_EQ(c.parent_transform_type,
                  rig_engine::articulated_skeleton::system_types::Transformation_constraint::Type::position);
        EXPECT_EQ((std::array<int, 3>{c.x_source_axis, c.y_source_axis, c.z_source_axis}),
                  (std::array<int, 3>{0, 1, 2}));
    }
}

INSTANTIATE_TEST_SUITE_P(LocalSolverConstraints, TransformationAxes,
                         ::testing::Values(Axes_case{"Identity", {0, 1, 2}, true, {{{0}, {1}, {2}}}, {{{0}, {1}, {2}}}},
                                           Axes_case{"Shared", {2, 2, 0}, true, {{{2}, {2}, {0}}}, {{{2}, {}, {0, 1}}}},
                                           Axes_case{"AxisThree", {0, 3, 2}, false, {{{0}, {3}, {2}}}, {}},
                                           Axes_case{"AxisNegative", {0, 4, 2}, false, {{{0}, {-1}, {2}}}, {}}),
                         [](const auto& info) { return info.param.name; });

// Islands against networkx's connected components of the constraint-point graph.

std::vector<std::vector<int>> networkx_components(int n, const std::vector<std::vector<int>>& groups) {
    const std::string path = ::testing::TempDir() + "relax_islands.txt";
    {
        std::ofstream out(path);
        out << n << "\n";
        for (const auto& g : groups) {
            for (const int p : g) out << p << " ";
            out << "\n";
        }
    }
    const std::string script =
        "import sys, networkx as nx\n"
        "lines = open(sys.argv[1]).read().split('\\n')\n"
        "g = nx.Graph()\n"
        "for line in lines[1:]:\n"
        "    pts = [int(x) for x in line.split()]\n"
        "    if not pts: continue\n"
        "    g.add_node(pts[0])\n"
        "    for p in pts[1:]: g.add_edge(pts[0], p)\n"
        "for c in sorted((sorted(c) for c in nx.connected_components(g)), key=lambda c: c[0]):\n"
        "    print(' '.join(map(str, c)))\n";
    const std::string command = std::string(VK_PYTHON) + " -c \"" + script + "\" " + path;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string text;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
    std::vector<std::vector<int>> components;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream numbers(line);
        components.emplace_back();
        for (int p; numbers >> p;) components.back().push_back(p);
    }
    return components;
}

TEST(IslandSystems, EqualConnectedComponentsOfRandomIndexes) {
    std::mt19937 random(28);
    for (int round = 0; round < 6; ++round) {
        interpolation::Relax_index index;
        const int n = 40;
        index.points.resize(n, ic::Point{def<Eigen::Vector3f>(0), def<Eigen::Vector3f>(0), 0, false, false, false});
        std::uniform_int_distribution<int> pick(0, n - 1);
        std::vector<std::vector<int>> groups;
        for (int f = 0; f < 8; ++f) {
            int a = pick(random), b = pick(random), c = pick(random);
            index.frames.push_back({a, b, c, def<float>(9), def<float>(9), def<float>(9)});
            groups.push_back({a, b, c});
        }
        for (int d = 0; d < 6; ++d) {
            const int a = pick(random), b = pick(random);
            index.distance_limits.push_back({a, b, def<float>(9), def<float>(9), def<bool>(5), def<bool>(5)});
            groups.push_back({a, b});
        }
        const int chain_frame = std::uniform_int_distribution<int>(0, 7)(random);
        const int s = pick(random), e = pick(random);
        index.classic_chains.push_back({{chain_frame}, s, e});
        const auto& cf = index.frames[static_cast<std::size_t>(chain_frame)];
        groups.push_back({cf.main_point, cf.direction_point, cf.additional_point, s, e});
        index.poles.push_back({0, def<Eigen::Vector3f>(0)});

        model::Data_value_storage statics, frame;
        const auto islands = interpolation::make_island_systems(index, {statics, frame});
        const auto expected = networkx_components(n, groups);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(islands.size(), expected.size()) << round;
        std::size_t frames = 0, limits = 0;
        for (std::size_t i = 0; i < islands.size(); ++i) {
            EXPECT_EQ(islands[i].points, expected[i]) << round;
            EXPECT_EQ(islands[i].system.points.size(), islands[i].points.size());
            EXPECT_EQ(islands[i].point_flags.is_fixed.size(), islands[i].points.size());
            frames += islands[i].system.constraints.frames.size();
            limits += islands[i].system.constraints.distance_limit_constraints.size();
            // The pole lands in its chain's group.
            if (!islands[i].system.constraints.pole_constraints.empty()) {
                ASSERT_EQ(islands[i].system.chain_groups.size(), 1u);
                EXPECT_FALSE(islands[i].system.chain_groups[0].constraints.empty());
            }
        }
        EXPECT_EQ(frames, index.frames.size());
        EXPECT_EQ(limits, index.distance_limits.size());
    }
}

TEST(IslandSystems, NoConstraintsNoIslands) {
    interpolation::Relax_index index;
    index.points.resize(3, ic::Point{def<Eigen::Vector3f>(0), def<Eigen::Vector3f>(0), 0, false, false, false});
    model::Data_value_storage statics, frame;
    EXPECT_TRUE(interpolation::make_island_systems(index, {statics, frame}).empty());
}

}  // namespace
}  // namespace relax_test
