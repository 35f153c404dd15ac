// The legacy relaxation: a tree of rigid bodies, each child moved onto its parent's connection
// points, checked against SciPy's rotations.

#include <algorithm>
#include <random>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/relax.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "relax_fixture.h"
#include "support/python_reference.h"

namespace relax_test {
namespace {

using Mode = model::Data::Mode;

const interpolation::Relax_settings kLegacy{100, true};

interpolation::Relax load_legacy(RelaxWorld& w) {
    return std::get<interpolation::Relax>(
        interpolation::load_relax(w.storage(), w.topology, w.settings, w.layout, kLegacy));
}

// Per body of the test, its number in the relaxation (bodies are numbered in the topology's
// enumeration order, not in the order they were added).
std::vector<int> numbers(RelaxWorld& w, const interpolation::Relax& relax, const std::vector<bh::RigidBody*>& bodies) {
    std::vector<int> result;
    for (const auto* b : bodies) {
        const auto rank = static_cast<std::int32_t>(model::access::type_rank::get(b->position, w.topology));
        int found = -1;
        for (std::size_t k = 0; k < relax.positions.size(); ++k) {
            const auto& ref = relax.positions[k].ref;
            const auto* animated = std::get_if<interpolation::Animation_rank>(&ref);
            const auto* fixed = std::get_if<interpolation::Static_rank>(&ref);
            if ((animated != nullptr && animated->value == rank) || (fixed != nullptr && fixed->value == rank))
                found = static_cast<int>(k);
        }
        result.push_back(found);
    }
    return result;
}

// The relaxation's parents and record counts in the test's body order.
std::pair<std::vector<int>, std::vector<std::size_t>> tree_of(RelaxWorld& w, const interpolation::Relax& relax,
                                                              const std::vector<bh::RigidBody*>& bodies) {
    const auto number = numbers(w, relax, bodies);
    std::vector<int> parents;
    std::vector<std::size_t> records;
    for (const int k : number) {
        const int parent = relax.parents.at(static_cast<std::size_t>(k));
        parents.push_back(
            parent < 0 ? -1 : static_cast<int>(std::find(number.begin(), number.end(), parent) - number.begin()));
        records.push_back(relax.connections.at(static_cast<std::size_t>(k)).size());
    }
    return {parents, records};
}

Eigen::Quaternionf orientation(RelaxWorld& w, const bh::RigidBody& b) {
    return w.value<math::Rotation>(b.rotation).toQuaternion();
}

float quaternion_distance(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b) {
    return std::min((a.coeffs() - b.coeffs()).norm(), (a.coeffs() + b.coeffs()).norm());
}

TEST(LegacyRelax, BodiesOnEachOthersPointsAreNotATree) {
    RelaxWorld w;
    auto& a = w.body();
    auto& b = w.body();
    w.connect(a, b);
    w.connect(b, a);
    w.finish();
    try {
        (void)load_legacy(w);
        FAIL() << "no error";
    } catch (const interpolation::relax_not_a_tree& e) {
        EXPECT_STREQ(e.what(), "relax_not_a_tree");
        EXPECT_TRUE(e.rigidBody.isNull());
    }
}

// One, two and three records against the translation, the shortest-arc swing and SciPy's
// align_vectors (the Kabsch fit) of a child whose points do not match its parent's exactly.
TEST(LegacyRelax, ChildFitsItsParentsPointsAsSciPyAligns) {
    std::mt19937 random(105);
    std::normal_distribution<float> normal;
    const auto vec = [&] { return Eigen::Vector3f(normal(random), normal(random), normal(random)); };
    const auto rot = [&] {
        return Eigen::Quaternionf(
            Eigen::Vector4f(normal(random), normal(random), normal(random), normal(random)).normalized());
    };
    struct Case {
        int records;
        Eigen::Vector3f parentPosition, childPosition;
        Eigen::Quaternionf parentRotation, childRotation;
        std::vector<Eigen::Vector3f> parentLocal, childLocal;
    };
    std::vector<Case> cases;
    std::vector<double> input;
    for (int round = 0; round < 4; ++round) {
        for (int records = 1; records <= 3; ++records) {
            Case c{records, vec(), vec(), rot(), rot(), {}, {}};
            for (int i = 0; i < records; ++i) {
                c.parentLocal.push_back(vec());
                c.childLocal.push_back(vec());
            }
            cases.push_back(c);
        }
    }
    std::vector<std::pair<Eigen::Vector3f, Eigen::Quaternionf>> results;
    for (const auto& c : cases) {
        RelaxWorld w;
        auto& parent = w.body();
        auto& child = w.body();
        std::vector<bh::ConnectionPointTwoBody*> connections;
        for (int i = 0; i < c.records; ++i) connections.push_back(&w.connect(parent, child));
        w.finish();
        w.position(parent.position) = c.parentPosition;
        w.value<math::Rotation>(parent.rotation) = math::Rotation(c.parentRotation);
        w.position(child.position) = c.childPosition;
        w.value<math::Rotation>(child.rotation) = math::Rotation(c.childRotation);
        for (int i = 0; i < c.records; ++i) {
            w.position(connections[static_cast<std::size_t>(i)]->pos_local_first) =
                c.parentLocal[static_cast<std::size_t>(i)];
            w.position(connections[static_cast<std::size_t>(i)]->pos_local_second) =
                c.childLocal[static_cast<std::size_t>(i)];
        }
        // The poses as the frame holds them, after the Euler round trip.
        const Eigen::Quaternionf qp = orientation(w, parent);
        const Eigen::Quaternionf qc = orientation(w, child);
        input.push_back(c.records);
        // Records follow the topology's enumeration of the connections.
        for (const auto* e : w.enumerated<bh::ConnectionPointTwoBody>()) {
            const auto i = static_cast<std::size_t>(
                std::find_if(connections.begin(), connections.end(), [&](auto* x) { return x->id == e->id; }) -
                connections.begin());
            const Eigen::Vector3f a = c.parentPosition + qp * c.parentLocal[i];
            const Eigen::Vector3f b = c.childPosition + qc * c.childLocal[i];
            input.insert(input.end(), {a.x(), a.y(), a.z(), b.x(), b.y(), b.z()});
        }
        input.insert(input.end(),
                     {c.childPosition.x(), c.childPosition.y(), c.childPosition.z(), qc.x(), qc.y(), qc.z(), qc.w()});

        const auto relax = load_legacy(w);
        ASSERT_EQ(relax.order, std::vector<int>{numbers(w, relax, {&parent, &child})[1]});
        interpolation::apply_relax(w.statics, w.values, relax, kLegacy);
        EXPECT_EQ(w.position(parent.position), c.parentPosition);
        results.emplace_back(w.position(child.position), orientation(w, child));
    }
    const auto expected = vk_test::runPython(
        "import sys, numpy as np\n"
        "from scipy.spatial.transform import Rotation as R\n"
        "v = list(np.loadtxt(sys.argv[1]))\n"
        "while v:\n"
        "  k = int(v.pop(0)); ab = np.array([v.pop(0) for _ in range(6 * k)]).reshape(k, 2, 3)\n"
        "  A, B = ab[:, 0], ab[:, 1]\n"
        "  p = np.array([v.pop(0) for _ in range(3)]); q = R.from_quat([v.pop(0) for _ in range(4)])\n"
        "  d = A[0] - B[0]; p = p + d; B = B + d; r = R.identity()\n"
        "  if k == 2:\n"
        "    u = B[1] - A[0]; w = A[1] - A[0]; n = np.cross(u, w)\n"
        "    angle = np.arccos(np.clip(u @ w / np.linalg.norm(u) / np.linalg.norm(w), -1, 1))\n"
        "    r = R.from_rotvec(n / np.linalg.norm(n) * angle); p = r.apply(p - A[0]) + A[0]\n"
        "  if k == 3:\n"
        "    ca, cb = A.mean(axis=0), B.mean(axis=0)\n"
        "    r, _ = R.align_vectors(A - ca, B - cb); p = r.apply(p) + ca - r.apply(cb)\n"
        "  print(*p, *(r * q).as_quat())\n",
        input);
    ASSERT_EQ(expected.size(), cases.size() * 7);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Eigen::Vector3f p(float(expected[7 * i]), float(expected[7 * i + 1]), float(expected[7 * i + 2]));
        const Eigen::Quaternionf q(float(expected[7 * i + 6]), float(expected[7 * i + 3]), float(expected[7 * i + 4]),
                                   float(expected[7 * i + 5]));
        EXPECT_LT((results[i].first - p).norm(), 2e-4f) << i << " records " << cases[i].records;
        EXPECT_LT(quaternion_distance(results[i].second, q), 2e-4f) << i << " records " << cases[i].records;
    }
}

// Root → a (two records: swung) → b (one record already in place) → g (one record): b is carried
// by a's correction, g only by b's own, which leaves its orientation as it was.
TEST(LegacyRelax, GrandchildFollowsItsParentsCorrectionOnly) {
    RelaxWorld w;
    auto& root = w.body();
    auto& a = w.body();
    auto& b = w.body();
    auto& g = w.body();
    auto& ra0 = w.connect(root, a);
    auto& ra1 = w.connect(root, a);
    auto& ab = w.connect(a, b);
    auto& bg = w.connect(b, g);
    w.finish();
    w.position(ra0.pos_local_first) = Eigen::Vector3f(1.f, 0.f, 0.f);
    w.position(ra1.pos_local_first) = Eigen::Vector3f(1.f, 1.f, 0.f);
    w.position(ra1.pos_local_second) = Eigen::Vector3f(1.f, 0.f, 0.f);
    // a sits at (1, 0, 0) turned so that its second point lies along +x, not +y: a swings by 90°.
    w.position(a.position) = Eigen::Vector3f(1.f, 0.f, 0.f);
    w.position(ab.pos_local_first) = Eigen::Vector3f(0.f, 0.f, 1.f);
    w.position(b.position) = Eigen::Vector3f(1.f, 0.f, 1.f);
    w.position(bg.pos_local_first) = Eigen::Vector3f(0.f, 0.f, 1.f);
    w.position(bg.pos_local_second) = Eigen::Vector3f(0.f, 0.f, -1.f);
    w.position(g.position) = Eigen::Vector3f(5.f, 5.f, 5.f);
    const Eigen::Quaternionf tilt(Eigen::AngleAxisf(0.3f, Eigen::Vector3f::UnitX()));
    w.value<math::Rotation>(g.rotation) = math::Rotation(tilt);
    const Eigen::Quaternionf gBefore = orientation(w, g);

    const auto relax = load_legacy(w);
    const std::vector<bh::RigidBody*> bodies{&root, &a, &b, &g};
    EXPECT_EQ(tree_of(w, relax, bodies).first, (std::vector<int>{-1, 0, 1, 2}));
    const auto number = numbers(w, relax, bodies);
    EXPECT_EQ(relax.order, (std::vector<int>{number[1], number[2], number[3]}));
    interpolation::apply_relax(w.statics, w.values, relax, kLegacy);

    const Eigen::Quaternionf swing(Eigen::AngleAxisf(float(M_PI / 2), Eigen::Vector3f::UnitZ()));
    EXPECT_LT(quaternion_distance(orientation(w, a), swing), 1e-5f);
    EXPECT_LT(quaternion_distance(orientation(w, b), swing), 1e-5f);
    EXPECT_LT((w.position(b.position) - Eigen::Vector3f(1.f, 0.f, 1.f)).norm(), 1e-5f);
    EXPECT_LT(quaternion_distance(orientation(w, g), gBefore), 1e-5f);
    // g's point meets b's: b's point is (1, 0, 2), g's local point is tilted.
    EXPECT_LT(
        (w.position(g.position) + gBefore * Eigen::Vector3f(0.f, 0.f, -1.f) - Eigen::Vector3f(1.f, 0.f, 2.f)).norm(),
        1e-5f);
}

enum class Flag { None, FixedTrue, FixedFalse, FixedMissing, ActualTrue, ActualMissing, Inactive, NoLocalPoint };

struct Link {
    int first;
    int second;
    Flag flag = Flag::None;
};

struct Skip_case {
    std::string name;
    std::vector<Link> links;
    std::vector<int> parents;
    std::vector<std::size_t> records;
};

class LegacyRelaxConnections : public ::testing::TestWithParam<Skip_case> {};

TEST_P(LegacyRelaxConnections, KeepOnlyUsableTreeLinks) {
    RelaxWorld w;
    std::vector<bh::RigidBody*> bodies;
    for (int i = 0; i < 3; ++i) bodies.push_back(&w.body());
    const SettingId missing(Guid::generateGuid());
    for (const auto& link : GetParam().links) {
        auto& c =
            w.connect(*bodies[static_cast<std::size_t>(link.first)], *bodies[static_cast<std::size_t>(link.second)]);
        switch (link.flag) {
            case Flag::None:
                break;
            case Flag::FixedTrue:
                c.is_fixed = w.setting(true);
                break;
            case Flag::FixedFalse:
                c.is_fixed = w.setting(false);
                break;
            case Flag::FixedMissing:
                c.is_fixed = missing;
                break;
            case Flag::ActualTrue:
                c.is_actual = w.setting(true);
                break;
            case Flag::ActualMissing:
                c.is_actual = missing;
                break;
            case Flag::Inactive:
                c.is_active = w.setting(false);
                break;
            case Flag::NoLocalPoint:
                c.pos_local_second = DataId();
                break;
        }
    }
    w.finish();
    const auto [parents, records] = tree_of(w, load_legacy(w), bodies);
    EXPECT_EQ(parents, GetParam().parents);
    EXPECT_EQ(records, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    LegacyRelax, LegacyRelaxConnections,
    ::testing::Values(Skip_case{"Used", {{0, 2}}, {-1, -1, 0}, {0, 0, 1}},
                      Skip_case{"SameBody", {{2, 2}}, {-1, -1, -1}, {0, 0, 0}},
                      Skip_case{"FourthToTheSameParent", {{0, 2}, {0, 2}, {0, 2}, {0, 2}}, {-1, -1, 0}, {0, 0, 3}},
                      Skip_case{"SecondParent", {{0, 2}, {1, 2}, {0, 2}}, {-1, -1, 0}, {0, 0, 2}},
                      Skip_case{"FixedTrue", {{0, 2, Flag::FixedTrue}}, {-1, -1, -1}, {0, 0, 0}},
                      Skip_case{"FixedFalse", {{0, 2, Flag::FixedFalse}}, {-1, -1, 0}, {0, 0, 1}},
                      Skip_case{"FixedOnMissingSetting", {{0, 2, Flag::FixedMissing}}, {-1, -1, -1}, {0, 0, 0}},
                      Skip_case{"ActualTrue", {{0, 2, Flag::ActualTrue}}, {-1, -1, 0}, {0, 0, 1}},
                      Skip_case{"ActualOnMissingSetting", {{0, 2, Flag::ActualMissing}}, {-1, -1, -1}, {0, 0, 0}},
                      Skip_case{"Inactive", {{0, 2, Flag::Inactive}}, {-1, -1, -1}, {0, 0, 0}},
                      Skip_case{"NoLocalPoint", {{0, 2, Flag::NoLocalPoint}}, {-1, -1, -1}, {0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

// A body whose pose is Static data is read from the statics; only animated poses are written
// and affected, and no other data's slot is touched.
TEST(LegacyRelax, StaticPoseIsReadFromTheStaticsAndNeitherWrittenNorAffected) {
    RelaxWorld w;
    auto& root = w.body(Mode::Static);
    auto& child = w.body();
    auto& other = w.body();
    auto& link = w.connect(root, child);
    w.finish();
    w.position(root.position) = Eigen::Vector3f(0.f, 3.f, 0.f);
    w.position(link.pos_local_first) = Eigen::Vector3f(1.f, 0.f, 0.f);
    w.position(other.position) = Eigen::Vector3f(7.f, 7.f, 7.f);
    const auto statics = model::values<Eigen::Vector3f>(w.statics);
    const interpolation::Relax_variant relax = load_legacy(w);
    interpolation::apply_relax(w.statics, w.values, relax, kLegacy);
    EXPECT_EQ(model::values<Eigen::Vector3f>(w.statics), statics);
    EXPECT_EQ(model::values<math::Rotation>(w.values).size(), 2u);
    EXPECT_EQ(w.position(child.position), Eigen::Vector3f(1.f, 3.f, 0.f));
    EXPECT_EQ(w.position(other.position), Eigen::Vector3f(7.f, 7.f, 7.f));
    const auto& affected = interpolation::get_affected(relax);
    const auto& sequence = w.topology.data().get<domain::index::Sequence>();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const auto& id = sequence[i].id;
        const bool animatedPose =
            id == child.position || id == child.rotation || id == other.position || id == other.rotation;
        EXPECT_EQ(affected[i], animatedPose) << i;
    }
}

}  // namespace
}  // namespace relax_test
