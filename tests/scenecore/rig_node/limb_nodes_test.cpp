// The limb joint direction math and the limb, neck, untwist and corrective node families:
// round trips, the Parts' fallbacks and edge tables, NumPy and SciPy references.

#include <cmath>
#include <deque>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/math/geometry/intersections.h"
#include "domain/scene/rig_node/library/correct_joints_impl.h"
#include "domain/scene/rig_node/library/limb_utils/limb_joint_direction_math.h"
#include "domain/scene/rig_node/library/untwist_impl.h"
#include "node_world.h"
#include "python_reference.h"
#include "support/log_capture.h"

namespace rig_node_test {
namespace {

using Eigen::Matrix4f;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using Values = std::vector<model::DataValue>;
namespace limb = domain::component::limb_joint_direction_math;

constexpr float pi_f = std::numbers::pi_v<float>;

// Runs a node whose ports are given one list each (one value for a single port, the elements
// for an array port); output arrays get the sizes listed in port order. Returns every output
// port's values.
std::vector<Values> run_ports(const std::string& name, const std::vector<Values>& inputs,
                              const std::vector<std::size_t>& output_sizes = {}) {
    const auto& entry = rig_node::Factory::instance().at(name);
    NodeWorld world;
    const auto& in_ports = std::get<1>(entry.input_tree.node);
    const auto& out_ports = std::get<1>(entry.output_tree.node);
    std::vector<tree<Leaf>> in_children, out_children;
    std::vector<std::vector<std::pair<DataId, std::size_t>>> outs;
    std::vector<std::pair<DataId, model::DataValue>> sets;
    auto type_of = [](const node_type& n) {
        return std::holds_alternative<Leaf>(n) ? std::get<0>(n).type : std::get<0>(*std::get<2>(n).element).type;
    };
    for (std::size_t p = 0; p < in_ports.size(); ++p) {
        const auto& port = in_ports[p];
        if (std::holds_alternative<Leaf>(port.node)) {
            const DataId id = world.add(inputs.at(p).at(0).index());
            sets.emplace_back(id, inputs[p][0]);
            in_children.push_back({port.name, Leaf{id, type_of(port.node)}});
        } else {
            auto vec = std::get<2>(port.node);
            for (const auto& v : inputs.at(p)) {
                const DataId id = world.add(v.index());
                sets.emplace_back(id, v);
                vec.items.push_back(Leaf{id, type_of(port.node)});
            }
            in_children.push_back({port.name, vec});
        }
    }
    std::size_t next_array = 0;
    for (const auto& port : out_ports) {
        const std::size_t type = type_of(port.node);
        outs.emplace_back();
        if (std::holds_alternative<Leaf>(port.node)) {
            const DataId id = world.add(type);
            outs.back().emplace_back(id, type);
            out_children.push_back({port.name, Leaf{id, type}});
        } else {
            auto vec = std::get<2>(port.node);
            for (std::size_t i = 0; i < output_sizes.at(next_array); ++i) {
                const DataId id = world.add(type);
                outs.back().emplace_back(id, type);
                vec.items.push_back(Leaf{id, type});
            }
            ++next_array;
            out_children.push_back({port.name, vec});
        }
    }
    world.shape();
    for (const auto& [id, v] : sets) world.set(id, v);
    const tree<Leaf> input{"", in_children}, output{"", out_children};
    const rig_node::Rig_fn fn = entry.generator(world.topology, input, output, world.arena);
    fn(world.source(), world.sink(), world.context);
    std::vector<Values> results;
    for (const auto& port : outs) {
        results.emplace_back();
        for (const auto& [id, type] : port) results.back().push_back(world.getValue(id, type));
    }
    return results;
}

struct Random {
    std::mt19937 engine{32};
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(engine); }
    Vector3f vec(float r) { return {uniform(-r, r), uniform(-r, r), uniform(-r, r)}; }
    Vector3f unit() { return vec(1).normalized(); }
    Quaternionf quat() {
        return Quaternionf(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)).normalized();
    }
};

// A limb's rest pose: outer joints, the connection joint bent off their axis and the
// additional point off the bend plane (at a right angle when orthogonal).
limb::LimbPositions restLimb(Random& r, bool orthogonal) {
    const Vector3f first = r.vec(1), connection = first + r.vec(1) + Vector3f(0, 0, 1.5f);
    const Vector3f second = connection + r.vec(1) + Vector3f(0, 0, 1.5f);
    const Vector3f axis = (second - first).normalized();
    Vector3f side = axis.cross(connection - first).normalized();
    if (!orthogonal) side = (side + 0.4f * (first - connection).normalized()).normalized();
    const Vector3f additional = connection + side * r.uniform(0.2f, 0.5f);
    return {first, connection, additional, second, connection, additional};
}

TEST(LimbMath, PositionsForADirectionGiveThatDirectionBack) {
    Random r;
    for (int i = 0; i < 200; ++i) {
        const bool right = i % 3 != 0;
        const limb::LimbPositions rest = restLimb(r, true);
        const limb::ConstantInfo info = limb::calculateConstantInfo(rest);
        ASSERT_TRUE(info.isOrthogonal);
        // Current outer joints at a reach the two segments can span.
        const float shortest = std::abs(info.firstLength - info.secondLength);
        const float reach = shortest + r.uniform(0.1f, 0.9f) * (info.firstLength + info.secondLength - shortest);
        const Vector3f first = r.vec(2), second = first + r.unit() * reach;
        const Vector3f axis = (second - first).normalized();
        const Vector3f direction = r.unit();
        const limb::JointPositions p = limb::calculatePositions({direction, right, first, second}, info);
        EXPECT_NEAR((p.main - first).norm(), info.firstLength, 1e-4f);
        EXPECT_NEAR((p.main - second).norm(), info.secondLength, 1e-4f);
        EXPECT_NEAR((p.additional - p.main).norm(), info.firstAdditionalDistance, 2e-4f);
        // The additional point lies on the side the handedness gives.
        const Vector3f d = (direction - axis * axis.dot(direction)).normalized();
        const float side = (right ? 1.f : -1.f) * axis.cross(d).dot(p.additional - p.main);
        EXPECT_GT(side, 0.f);
        const limb::LimbPositions current{first, p.main, p.additional, second, p.main, p.additional};
        const Vector3f back = limb::directionByLimbData(rest, current, right);
        EXPECT_NEAR(back.norm(), 1.f, 1e-5f);
        EXPECT_LT((back - d).norm(), 1e-4f) << i;
    }
}

// A general limb moved rigidly: the joints come back where the motion takes them, the
// additional point at its three rest distances.
TEST(LimbMath, GeneralLimbMovedRigidlyKeepsItsRestDistances) {
    Random r;
    for (int i = 0; i < 200; ++i) {
        const limb::LimbPositions rest = restLimb(r, false);
        const limb::ConstantInfo info = limb::calculateConstantInfo(rest);
        ASSERT_FALSE(info.isOrthogonal);
        const Vector3f axis0 = (rest.outerSecond - rest.outerFirst).normalized();
        const Vector3f bend0 = rest.connectionFirst - rest.outerFirst;
        const Vector3f across = bend0 - axis0 * axis0.dot(bend0);
        // A nearly straight limb shows no bend: its fallbacks have tests of their own.
        if (across.norm() < 0.2f * (rest.outerSecond - rest.outerFirst).norm()) continue;
        const Vector3f d0 = across.normalized();
        const bool right = axis0.cross(d0).dot(rest.additionalFirst - rest.connectionFirst) > 0.f;
        const Quaternionf q = r.quat();
        const Vector3f shift = r.vec(3);
        auto move = [&](const Vector3f& v) { return Vector3f(q * v + shift); };
        const limb::JointPositions p =
            limb::calculatePositions({q * d0, right, move(rest.outerFirst), move(rest.outerSecond)}, info);
        EXPECT_LT((p.main - move(rest.connectionFirst)).norm(), 2e-4f) << i;
        EXPECT_LT((p.additional - move(rest.additionalFirst)).norm(), 2e-3f) << i;
        const limb::LimbPositions current{move(rest.outerFirst),  p.main, p.additional,
                                          move(rest.outerSecond), p.main, p.additional};
        EXPECT_LT((limb::directionByLimbData(rest, current, right) - q * d0).norm(), 1e-4f) << i;
    }
}

TEST(LimbMath, Fallbacks) {
    const limb::LimbPositions rest{{0, 0, 0}, {0, 0, 1}, {0.3f, 0, 1}, {0, 0, 3}, {0, 0, 1}, {0.3f, 0, 1}};
    const limb::ConstantInfo info = limb::calculateConstantInfo(rest);
    EXPECT_FLOAT_EQ(info.firstLength, 1.f);
    EXPECT_FLOAT_EQ(info.secondLength, 2.f);
    // Overstretched: on the segment in the ratio of the lengths, whatever the direction.
    auto p = limb::calculatePositions({Vector3f(0, 1, 0), true, {0, 0, 0}, {6, 0, 0}}, info);
    EXPECT_TRUE(p.main.isApprox(Vector3f(2, 0, 0), 1e-5f));
    // No circle (outer joints coincide): the first joint, the additional point at the rest offset.
    p = limb::calculatePositions({Vector3f(0, 1, 0), true, {1, 1, 1}, {1, 1, 1}}, info);
    EXPECT_TRUE(p.main.isApprox(Vector3f(1, 1, 1)));
    EXPECT_TRUE(p.additional.isApprox(Vector3f(1.3f, 1, 1)));
    // Direction along the axis (here x): the fallback vector is zero, main is the circle centre.
    p = limb::calculatePositions({Vector3f(1, 0, 0), true, {0, 0, 0}, {2.5f, 0, 0}}, info);
    EXPECT_NEAR(p.main.y(), 0.f, 1e-6f);
    EXPECT_NEAR(p.main.z(), 0.f, 1e-6f);
    // Both lengths zero: the middle, plus the rest offset.
    const limb::LimbPositions point{{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}};
    p = limb::calculatePositions({Vector3f(0, 1, 0), true, {0, 0, 0}, {2, 0, 0}}, limb::calculateConstantInfo(point));
    EXPECT_EQ(p.main, Vector3f(1, 0, 0));
    EXPECT_EQ(p.additional, Vector3f(1, 1, 0));
    // Straight limb: k; coincident outer joints: the cross product of the two offsets.
    const limb::LimbPositions straight{{0, 0, 0}, {0, 0, 1}, {0, 0.5f, 1}, {0, 0, 2}, {0, 0, 1}, {0, 0.5f, 1}};
    EXPECT_TRUE(limb::directionByLimbData(rest, straight, true).isApprox(Vector3f(1, 0, 0)));
    EXPECT_TRUE(limb::directionByLimbData(rest, straight, false).isApprox(Vector3f(-1, 0, 0)));
    // A tiny overstretched limb whose outer joints are under 0.01 apart.
    const limb::LimbPositions tiny{{0, 0, 0},      {0, 0, 0.001f}, {0, 0.5f, 0.001f},
                                   {0, 0, 0.002f}, {0, 0, 0.001f}, {0, 0.5f, 0.001f}};
    const limb::LimbPositions folded{{0, 0, 0}, {0, 0, 1}, {0, 0.5f, 1}, {0, 0, 0.005f}, {0, 0, 1}, {0, 0.5f, 1}};
    EXPECT_TRUE(limb::directionByLimbData(tiny, folded, true).isApprox(Vector3f(1, 0, 0)));
    EXPECT_TRUE(limb::directionByLimbData(tiny, folded, false).isApprox(Vector3f(-1, 0, 0)));
    EXPECT_EQ(limb::calculateDirection(Vector3f(1, 0, 0), Vector3f(2, 0, 0), true), Vector3f::Zero());
    // The orthogonality threshold.
    const limb::LimbPositions tilted{{0, 0, 0}, {0, 0, 1}, {1, 0, 1.0011f}, {0, 0, 2}, {0, 0, 1}, {1, 0, 1.0011f}};
    EXPECT_FALSE(limb::calculateConstantInfo(tilted).isOrthogonal);
    EXPECT_TRUE(limb::calculateConstantInfo(rest).isOrthogonal);
}

// Across the band 0.01 ≤ D < 0.02 (D the smaller of the two circle radii over the outer
// joints' distance) the additional point blends from the fallback F into the exact point O:
// F below the band, O·w + F·(1 − w) with w = D/0.01 − 1 inside, O from 0.02 on, and no jump
// anywhere. A nearly straight limb: outer joints 2 apart, the circle of the connection joint
// of radius 2·D about the middle, the rest pose bent by 0.03 with its additional point off
// the bend plane.
TEST(LimbMath, AdditionalPositionBlendsAcrossTheBand) {
    const Vector3f first(0, 0, 0), second(2, 0, 0), connection(1, 0.03f, 0), additional(1.1f, 0.03f, 0.4f);
    const limb::ConstantInfo info =
        limb::calculateConstantInfo({first, connection, additional, second, connection, additional});
    ASSERT_FALSE(info.isOrthogonal);
    const Vector3f d(0, 1, 0);
    for (const bool right : {true, false}) {
        const limb::DataForPositions data{d, right, first, second};
        // The Part's formulas, step by step, for one circle radius.
        const auto expected = [&](const math::Circle3d& circle, const Vector3f& main, float D) {
            const Vector3f side = (right ? 1.f : -1.f) * circle.normal.cross(d);
            const float L = info.firstAdditionalOffset.norm();
            const Vector3f F = main + side * L;
            const auto c2 =
                math::spheresIntersectionExtended({first, info.firstToAdditional}, {second, info.secondToAdditional});
            EXPECT_TRUE(c2.has_value());
            const Vector3f P = main - c2->normal * c2->normal.dot(main - c2->center);
            const float e = L * L - (P - main).squaredNorm();
            EXPECT_GT(e, 0.f);
            const auto c3 = math::spheresIntersectionExtended({c2->center, c2->radius}, {P, std::sqrt(e)});
            EXPECT_TRUE(c3.has_value());
            const Vector3f o = c3->radius * (P - main).normalized().cross(c3->normal);
            const Vector3f O = c3->center + (side.dot(o) > 0.f ? 1.f : -1.f) * o;
            // O is the point at the three rest distances.
            EXPECT_NEAR((O - first).norm(), info.firstToAdditional, 1e-3f);
            EXPECT_NEAR((O - second).norm(), info.secondToAdditional, 1e-3f);
            EXPECT_NEAR((O - main).norm(), L, 1e-3f);
            if (D < 0.01f) return F;
            if (D >= 0.02f) return O;
            const float w = D / 0.01f - 1.f;
            return Vector3f(O * w + F * (1.f - w));
        };
        const auto at = [&](float radius) {
            const math::Circle3d circle{Vector3f(1, 0, 0), radius, Vector3f(1, 0, 0)};
            const Vector3f main = circle.center + d * radius;
            const float D = radius / (first - second).norm();
            const Vector3f result = limb::calculateAdditionalPosition(data, info, circle, d, main);
            EXPECT_LT((result - expected(circle, main, D)).norm(), 1e-5f) << "D " << D << " right " << right;
            return result;
        };
        // A table of D from 0.008 to 0.022: neighbours a step of 1e-4 apart move by far less
        // than the 0.1 between F and O, inside the band and at both of its ends.
        Vector3f previous = at(0.016f);
        for (int i = 1; i <= 140; ++i) {
            const Vector3f current = at(2.f * (0.008f + 1e-4f * static_cast<float>(i)));
            EXPECT_LT((current - previous).norm(), 3e-3f) << "step " << i << " right " << right;
            previous = current;
        }
        // The ends: F at 0.01 itself (w = 0), O from 0.02; just inside either end the blend is
        // within a small distance of the end's point.
        for (const auto& [inside, outside] : {std::pair{0.01f, 0.0099999f}, std::pair{0.0199999f, 0.02f}}) {
            EXPECT_LT((at(2.f * inside) - at(2.f * outside)).norm(), 1e-4f) << inside << " right " << right;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Limb nodes.

Values limbLocal() {
    return {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0.3f, 0, 1), Vector3f(0, 0, 2)};
}

TEST(LimbNodes, DirectionOffsetTable) {
    // A limb bent towards +y, its additional point at −x: the right-handed side of that bend.
    const Values global{Vector3f(0, 0, 0), Vector3f(0, 0, 1.6f), Vector3f(0, 0.6f, 0.8f), Vector3f(-0.3f, 0.6f, 0.8f)};
    auto run = [&](const Vector3f& direction) {
        Values in = global;
        for (const auto& v : limbLocal()) in.push_back(v);
        in.push_back(direction);
        in.push_back(true);
        return std::get<float>(run_node_outputs("DirectionOffset", in)[0]);
    };
    EXPECT_NEAR(run(Vector3f(0, 1, 0)), 0.f, 1e-6f);
    EXPECT_NEAR(std::abs(run(Vector3f(0, -1, 0))), pi_f, 1e-3f);
    EXPECT_NEAR(std::abs(run(Vector3f(1, 0, 0))), pi_f / 2, 1e-5f);
}

TEST(LimbNodes, DirectionByOffsetTurnsTowardsTheFirstJoint) {
    const Values global{Vector3f(0, 0, 0), Vector3f(0, 0, 1.6f), Vector3f(0, 0.6f, 0.8f), Vector3f(-0.3f, 0.6f, 0.8f)};
    auto run = [&](float offset, float length) {
        Values in = global;
        for (const auto& v : limbLocal()) in.push_back(v);
        in.insert(in.end(), {offset, length, true});
        return std::get<Vector3f>(run_node_outputs("DirectrionByOffsetAndNodeControllers", in)[0]);
    };
    EXPECT_TRUE(run(0.f, 2.f).isApprox(Vector3f(0, 2, 0)));
    EXPECT_TRUE(run(pi_f / 2, 2.f).isApprox(Vector3f(0, 0, -2), 1e-5f));
}

TEST(LimbNodes, ControllersByDirectionAndFromControllerPosition) {
    Values in{Vector3f(0, 0, 0), Vector3f(0, 0, 1.6f)};
    for (const auto& v : limbLocal()) in.push_back(v);
    Values byDirection = in;
    byDirection.insert(byDirection.end(), {Vector3f(0, 5, 0), true});
    const auto placed = run_node_outputs("NodeControllersByDirection", byDirection);
    EXPECT_TRUE(std::get<Vector3f>(placed[0]).isApprox(Vector3f(0, 0.6f, 0.8f), 1e-5f));
    Values fromController = in;
    fromController.insert(fromController.end(), {Vector3f(0, 3, 0.8f), 0.f, true});
    const auto o = run_node_outputs("FromDirectionControllerGlobalPosition", fromController);
    EXPECT_TRUE(std::get<Vector3f>(o[0]).isApprox(Vector3f(0, 0.6f, 0.8f), 1e-5f));
    EXPECT_EQ(std::get<Vector3f>(o[2]), Vector3f::Zero());
}

TEST(LimbNodes, ChainDirectionSizesAndSingleSegment) {
    const Vector3f zero = Vector3f::Zero();
    auto run = [](const Values& points, const Values& additional, const Values& offsets, const Values& bent) {
        return std::get<Vector3f>(run_ports("ChainDirectionByPoints", {points, additional, offsets, bent})[0][0]);
    };
    // Sizes: N additional points need N + 1 points, N offsets and N − 1 flags.
    const Values p3{Vector3f(0, 0, 0), Vector3f(0, 1, 1), Vector3f(0, 0, 2)};
    const Values a2{Vector3f(1, 0, 0), Vector3f(1, 0, 2)};
    EXPECT_EQ(run(p3, a2, {0.f, 0.f}, {true, true}), zero);
    EXPECT_EQ(run(p3, a2, {0.f}, {true}), zero);
    EXPECT_EQ(run({Vector3f(0, 0, 0)}, {}, {}, {}), zero);
    // A bent chain votes: towards the bend, or away from it.
    EXPECT_TRUE(run(p3, a2, {0.f, 0.f}, {true}).isApprox(Vector3f(0, 1, 0)));
    EXPECT_TRUE(run(p3, a2, {0.f, 0.f}, {false}).isApprox(Vector3f(0, -1, 0)));
    // One segment: the additional point decides, turned back by its offset.
    const Values p2{Vector3f(0, 0, 0), Vector3f(0, 0, 2)};
    const Vector3f one = run(p2, {Vector3f(1, 0, 1)}, {0.f}, {});
    EXPECT_NEAR(one.norm(), 1.f, 1e-5f);
    EXPECT_NEAR(one.z(), 0.f, 1e-6f);
    const Vector3f turned = run(p2, {Vector3f(1, 0, 1)}, {pi_f / 2}, {});
    EXPECT_NEAR(std::abs(turned.dot(one)), 0.f, 1e-5f);
}

// ---------------------------------------------------------------------------------------
// IK neck.

const char* const kNeck = R"PY(
import sys
import numpy as np
for line in open(sys.argv[1]):
    v = np.array([float(x) for x in line.split()], dtype=np.float64)
    N, C, H, t = v[0:3], v[3:6], v[6:9], v[9]
    # cubic Bezier with control points N, N, C, H
    b = (1-t)**3*N + 3*(1-t)**2*t*N + 3*(1-t)*t*t*C + t**3*H
    print(*b)
)PY";

TEST(IKNeck, JointsOnTheBezierAimedAtTheJointBefore) {
    Random r;
    std::string input;
    std::vector<Vector3f> got;
    for (int c = 0; c < 10; ++c) {
        const int axis = c % 3;
        const Vector3f N = r.vec(1), H = N + Vector3f(0, 2, 0) + r.vec(0.5f);
        const Quaternionf qN = r.quat(), qH = r.quat();
        const Vector3f offset = r.vec(0.5f);
        const Values params{0.8f, 0.6f, 0.4f, 0.2f, 0.1f};
        Values zeros, ids;
        for (int i = 0; i < 5; ++i) {
            zeros.push_back(Vector3f::Zero().eval());
            ids.push_back(Quaternionf::Identity());
        }
        const auto o = run_ports(
            "IKNeck",
            {{axis}, {false}, {false}, {N}, {qN}, {Quaternionf::Identity()}, {H}, {qH}, {offset}, zeros, ids, params},
            {5, 5});
        // The inner control point as the node derives it.
        const Vector3f a = Vector3f::Unit(axis);
        const Vector3f dN = (qN * a).normalized(), dH = (qH * a).normalized();
        const Vector3f C = H + (Quaternionf::FromTwoVectors(dN, dH) * qN) * offset;
        Vector3f prev = H;
        for (int i = 0; i < 5; ++i) {
            const Vector3f p = std::get<Vector3f>(o[2][i]);
            const Quaternionf q = std::get<Quaternionf>(o[3][i]);
            std::ostringstream line;
            line.precision(9);
            line << N.transpose() << ' ' << C.transpose() << ' ' << H.transpose() << ' ' << std::get<float>(params[i])
                 << '\n';
            input += line.str();
            got.push_back(p);
            EXPECT_LT(((q * a).normalized() - (prev - p).normalized()).norm(), 1e-4f);
            prev = p;
        }
        const Quaternionf neck = std::get<Quaternionf>(o[1][0]);
        EXPECT_LT(((neck * a).normalized() - (prev - N).normalized()).norm(), 1e-4f);
        EXPECT_EQ(std::get<Vector3f>(o[0][0]), N);
        EXPECT_EQ(std::get<Vector3f>(o[4][0]), H);
    }
    std::istringstream output(run_python(kNeck, input));
    std::size_t i = 0;
    for (float x, y, z; output >> x >> y >> z; ++i) {
        ASSERT_LT(i, got.size());
        EXPECT_TRUE(got[i].isApprox(Vector3f(x, y, z), 1e-4f))
            << got[i].transpose() << " vs " << x << ' ' << y << ' ' << z;
    }
    EXPECT_EQ(i, got.size());
}

TEST(IKNeck, ParameterRuleAndEmptyChain) {
    const Vector3f N(0, 0, 0), H(0, 2, 0);
    const Quaternionf id = Quaternionf::Identity();
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        const auto o = run_ports("IKNeck",
                                 {{1},
                                  {false},
                                  {false},
                                  {N},
                                  {id},
                                  {id},
                                  {H},
                                  {id},
                                  {Vector3f(1, 0, 0)},
                                  {Vector3f::Zero().eval()},
                                  {id},
                                  {bad}},
                                 {1, 1});
        EXPECT_TRUE(std::get<Vector3f>(o[2][0]).isApprox(H, 1e-6f)) << bad;
    }
    const auto empty = run_ports(
        "IKNeck", {{1}, {false}, {false}, {N}, {id}, {id}, {H}, {id}, {Vector3f(1, 0, 0)}, {}, {}, {}}, {0, 0});
    const Quaternionf neck = std::get<Quaternionf>(empty[1][0]);
    EXPECT_TRUE((neck * Vector3f::UnitY()).isApprox(Vector3f::UnitY(), 1e-6f));
}

TEST(IKNeck, UnequalArraysWriteNothingAndWarnOnce) {
    const Quaternionf id = Quaternionf::Identity();
    vk_test::LogCapture capture;
    const auto o = run_ports("IKNeck",
                             {{1},
                              {false},
                              {false},
                              {Vector3f(1, 2, 3)},
                              {id},
                              {id},
                              {Vector3f(0, 2, 0)},
                              {id},
                              {Vector3f::Zero().eval()},
                              {Vector3f::Zero().eval(), Vector3f::Zero().eval()},
                              {id},
                              {0.5f, 0.5f}},
                             {2, 2});
    EXPECT_EQ(std::get<Vector3f>(o[0][0]), Vector3f::Zero());
    EXPECT_EQ(std::get<Quaternionf>(o[1][0]).coeffs(), Quaternionf::Identity().coeffs());
    std::size_t warnings = 0;
    for (const auto& record : capture.records) {
        if (record.level == el::Level::Warning) {
            ++warnings;
            EXPECT_NE(record.text.find("IKNeck"), std::string::npos);
            EXPECT_NE(record.text.find("2, 2, 1, 2 and 2"), std::string::npos) << record.text;
        }
    }
    EXPECT_EQ(warnings, 1u);
}

// ---------------------------------------------------------------------------------------
// Untwist and the corrective joints.

const char* const kSlerp = R"PY(
import sys
import numpy as np
from scipy.spatial.transform import Rotation as R, Slerp
for line in open(sys.argv[1]):
    v = np.array([float(x) for x in line.split()], dtype=np.float64)
    a, b, t = v[0:9].reshape(3, 3), v[9:18].reshape(3, 3), v[18]
    s = Slerp([0, 1], R.from_matrix([a, b]))
    print(*s([t]).as_matrix()[0].reshape(-1))
)PY";

Matrix4f randomFrame(Random& r) {
    Matrix4f m = Matrix4f::Identity();
    m.topLeftCorner<3, 3>() = r.quat().toRotationMatrix();
    m.block<3, 1>(0, 3) = r.vec(3);
    return m;
}

Matrix4f turned(const Matrix4f& frame, int axis, float angle) {
    Matrix4f m = frame;
    m.topLeftCorner<3, 3>() = frame.topLeftCorner<3, 3>() * Eigen::AngleAxisf(angle, Vector3f::Unit(axis)).matrix();
    return m;
}

TEST(Corrective, BlendsAgainstSciPy) {
    Random r;
    std::string input;
    std::vector<Eigen::Matrix3f> got;
    auto add = [&](const Eigen::Matrix3f& a, const Eigen::Matrix3f& b, float t, const Eigen::Matrix3f& result) {
        std::ostringstream line;
        line.precision(9);
        for (const auto* m : {&a, &b})
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) line << (*m)(i, j) << ' ';
        line << t << '\n';
        input += line.str();
        got.push_back(result);
    };
    for (int c = 0; c < 20; ++c) {
        const float w = r.uniform(0, 1);
        // untwist with roll 0: the swung root frame towards the joint by 1 − w.
        const Matrix4f root = randomFrame(r), joint = randomFrame(r);
        const int k = c % 3;
        const Matrix4f u = domain::scene::rig_node::library::untwist(w, 0.f, k, false, root, joint);
        Eigen::Matrix3f F = root.topLeftCorner<3, 3>();
        const Quaternionf swing = Quaternionf::FromTwoVectors(F.col(k), joint.block<3, 1>(0, k));
        add(swing.toRotationMatrix() * F, joint.topLeftCorner<3, 3>(), 1.f - w, u.topLeftCorner<3, 3>());
        EXPECT_TRUE(u.col(3).isApprox(joint.col(3)));

        // The corrective blend: B's bind pose carried by A, towards B's current orientation.
        const Matrix4f bindA = randomFrame(r), bindB = randomFrame(r), A = randomFrame(r), B = randomFrame(r);
        const Matrix4f carried = A * bindA.inverse() * bindB;
        const Matrix4f out = domain::scene::rig_node::library::detail::correct_joints_impl(
            w, Vector3f::Zero(), Vector3f::Zero(), Vector3f::Zero(), A, bindA, B, bindB);
        add(carried.topLeftCorner<3, 3>(), B.topLeftCorner<3, 3>(), w, out.topLeftCorner<3, 3>());
        EXPECT_TRUE(out.col(3).isApprox(B.col(3)));
    }
    std::istringstream output(run_python(kSlerp, input));
    std::size_t i = 0;
    for (std::string line; std::getline(output, line); ++i) {
        std::istringstream s(line);
        Eigen::Matrix3f m;
        for (int k = 0; k < 9; ++k) s >> m(k / 3, k % 3);
        ASSERT_LT(i, got.size());
        EXPECT_TRUE(got[i].isApprox(m, 1e-4f)) << i << "\n" << got[i] << "\nvs\n" << m;
    }
    EXPECT_EQ(i, got.size());
}

TEST(Corrective, UntwistEdges) {
    Random r;
    const Matrix4f root = randomFrame(r), joint = randomFrame(r);
    using domain::scene::rig_node::library::untwist;
    EXPECT_TRUE(untwist(-1.f, 0.f, 0, false, root, joint).isApprox(joint, 1e-5f));
    EXPECT_TRUE(untwist(0.f, 0.f, 0, false, root, joint).isApprox(joint, 1e-5f));
    EXPECT_TRUE(untwist(0.3f, 0.2f, 4, true, root, joint).isApprox(untwist(0.3f, 0.2f, 1, true, root, joint)));
    EXPECT_TRUE(untwist(0.3f, 0.2f, -2, false, root, joint).isApprox(untwist(0.3f, 0.2f, 2, false, root, joint)));
    const Matrix4f full = untwist(2.f, 0.f, 2, false, root, joint);
    EXPECT_TRUE((full.block<3, 1>(0, 2).isApprox(joint.block<3, 1>(0, 2), 1e-5f)));
    EXPECT_EQ(full.row(3), Eigen::RowVector4f(0, 0, 0, 1));
    const auto broken = std::get<Matrix4f>(run_node_outputs("BreakMatrix", {Matrix4f::Constant(3.f).eval()})[0]);
    EXPECT_EQ(broken, Matrix4f::Constant(3.f));
    const auto node =
        std::get<Matrix4f>(run_node_outputs("UnTwistFor2SkelSolution", {0.4f, 0.3f, 1, true, root, joint})[0]);
    EXPECT_EQ(node, untwist(0.4f, 0.3f, 1, true, root, joint));
}

Values pitchYawInputs(bool yaw, const Matrix4f& driverB, const Matrix4f& bindB) {
    return {yaw, 1.5f, 0.5f, Matrix4f::Identity().eval(), Matrix4f::Identity().eval(), driverB, bindB};
}

TEST(Corrective, RestPoseAndPitchYawMeasures) {
    Random r;
    const Matrix4f A = randomFrame(r), bindA = randomFrame(r), bindB = randomFrame(r);
    const Matrix4f rest = std::get<Matrix4f>(run_node_outputs(
        "CorrectJoints2",
        {0.3f, Vector3f(5, 0, 0), Vector3f::Zero().eval(), Vector3f::Zero().eval(), bindA, bindA, bindB, bindB})[0]);
    EXPECT_TRUE((rest.topLeftCorner<3, 3>().isApprox(bindB.topLeftCorner<3, 3>(), 1e-4f)));
    EXPECT_TRUE(rest.col(3).isApprox(bindB.col(3), 1e-5f));
    // A scale in DriverB does not reach the output.
    Matrix4f scaledB = bindB;
    scaledB.topLeftCorner<3, 3>() *= 2.f;
    const Matrix4f scaled = std::get<Matrix4f>(
        run_node_outputs("CorrectJoints2", {0.3f, Vector3f::Zero().eval(), Vector3f::Zero().eval(),
                                            Vector3f::Zero().eval(), bindA, bindA, scaledB, scaledB})[0]);
    const Eigen::Matrix3f block = scaled.topLeftCorner<3, 3>();
    EXPECT_TRUE((block.transpose() * block).isIdentity(1e-5f));
    (void)A;
    struct Case {
        bool yaw;
        float angle;
        Vector3f value;
    };
    // DirectPower 1.5, ReversePower 0.5.
    const std::vector<Case> cases{
        {true, 0.f, {0, 0, 0}},       {true, pi_f / 2, {6, 0, 1}},   {true, -pi_f / 2, {2, 0, 3}},
        {false, pi_f / 2, {6, 1, 0}}, {false, -pi_f / 2, {2, 3, 0}}, {true, pi_f, {4, 0, 2}},
    };
    for (const auto& c : cases) {
        const Matrix4f driverB = turned(bindB, c.yaw ? 1 : 2, c.angle);
        const auto o = run_node_outputs("PitchYawFor2SkelSolution", pitchYawInputs(c.yaw, driverB, bindB));
        Vector3f value = std::get<Vector3f>(o[0]);
        // No turn may land on either end of the measure's range: 0 and 8 are the same push.
        if (c.angle == 0.f && value.x() > 4.f) value.x() = 8.f - value.x();
        EXPECT_TRUE((value - c.value).norm() < 2e-3f)
            << c.yaw << " " << c.angle << ": " << std::get<Vector3f>(o[0]).transpose();
    }
}

TEST(Corrective, ExtendedEqualsPitchYawFeedingCorrectJoints2) {
    Random r;
    for (int c = 0; c < 50; ++c) {
        const bool yaw = c % 2 == 0;
        const float blend = r.uniform(0, 1), direct = r.uniform(0, 2), reverse = r.uniform(0, 2);
        const Matrix4f A = randomFrame(r), bindA = randomFrame(r), B = randomFrame(r), bindB = randomFrame(r);
        const Vector3f translate = r.vec(1), rotate = r.vec(pi_f);
        const Vector3f value = std::get<Vector3f>(
            run_node_outputs("PitchYawFor2SkelSolution", {yaw, direct, reverse, A, bindA, B, bindB})[0]);
        const Matrix4f chained = std::get<Matrix4f>(
            run_node_outputs("CorrectJoints2", {blend, value, translate, rotate, A, bindA, B, bindB})[0]);
        const Matrix4f ext = std::get<Matrix4f>(
            run_node_outputs("CorrectJointsExt", {yaw, blend, direct, reverse, 1.f, 1.f, 0.f, randomFrame(r),
                                                  randomFrame(r), translate, rotate, A, bindA, B, bindB})[0]);
        EXPECT_LT((ext - chained).cwiseAbs().maxCoeff(), 1e-5f) << c;
    }
    // BoneWeight 1 takes the carried point; 0.5 halves the way.
    const Matrix4f bone = randomFrame(r), tpose = randomFrame(r);
    const Matrix4f one = std::get<Matrix4f>(run_node_outputs(
        "CorrectJointsExt", {true, 0.5f, 1.f, 1.f, 1.f, 1.f, 1.f, bone, tpose, Vector3f::Zero().eval(),
                             Vector3f::Zero().eval(), Matrix4f::Identity().eval(), Matrix4f::Identity().eval(),
                             Matrix4f::Identity().eval(), Matrix4f::Identity().eval()})[0]);
    EXPECT_TRUE(one.col(3).isApprox(bone * tpose.col(3), 1e-5f));
}

TEST(Corrective, FingerBranches) {
    // A's x along X, z along Z; B's x-axis turned from A's x towards −z (θ = α/2 below 90°).
    const Matrix4f A = Matrix4f::Identity();
    struct Case {
        float degrees;
        float towardsZ;  // +1 towards A's +z, −1 towards −z
        float push;
    };
    const float offset = 0.25f;
    const std::vector<Case> cases{{0.f, -1.f, offset},
                                  {60.f, 1.f, offset},
                                  {60.f, -1.f, 60.f / 90.f + offset},
                                  {90.f, -1.f, 1.f + offset},
                                  {180.f, -1.f, 1.f + offset}};
    for (const auto& c : cases) {
        const float alpha = c.degrees * pi_f / 180.f;
        Matrix4f B = Matrix4f::Identity();
        // At the half turn the side value is exactly 0.
        B.block<3, 1>(0, 0) =
            c.degrees == 180.f ? Vector3f(-1, 0, 0) : Vector3f(std::cos(alpha), 0, c.towardsZ * std::sin(alpha));
        B.block<3, 1>(0, 3) = Vector3f(1, 2, 3);
        const Matrix4f out = std::get<Matrix4f>(run_node_outputs("CorrectJointsFinger", {false, offset, A, B})[0]);
        const Vector3f push = out.block<3, 1>(0, 3) - Vector3f(1, 2, 3);
        EXPECT_NEAR(push.norm(), c.push, 1e-5f) << c.degrees << " " << c.towardsZ;
        const float theta =
            c.towardsZ > 0 && c.degrees > 0 ? -alpha : (alpha < pi_f / 2 ? alpha / 2 : alpha - pi_f / 4);
        const Matrix4f expected = Eigen::Affine3f(Eigen::AngleAxisf(theta, Vector3f::UnitY())).matrix();
        EXPECT_TRUE((out.topLeftCorner<3, 3>().isApprox(expected.topLeftCorner<3, 3>(), 1e-5f))) << c.degrees;
        const Matrix4f opposite = std::get<Matrix4f>(run_node_outputs("CorrectJointsFinger", {true, offset, A, B})[0]);
        EXPECT_TRUE((opposite.block<3, 1>(0, 3) - Vector3f(1, 2, 3)).isApprox(-push, 1e-5f));
        // The second node: B swung onto A's x-axis, so the angle it measures is zero.
        for (int axis : {0, 1, 2, 3, 7, -1}) {
            const Matrix4f second =
                std::get<Matrix4f>(run_node_outputs("CorrectJointsFinger2", {false, false, axis, offset, A, B})[0]);
            EXPECT_TRUE(second.allFinite()) << axis;
        }
    }
    Matrix4f B = Matrix4f::Identity();
    B.block<3, 1>(0, 3) = Vector3f(1, 2, 3);
    EXPECT_EQ(std::get<Matrix4f>(run_node_outputs("CorrectJointsFinger2", {false, false, 7, 0.5f, A, B})[0]),
              std::get<Matrix4f>(run_node_outputs("CorrectJointsFinger2", {false, false, 2, 0.5f, A, B})[0]));
}

}  // namespace
}  // namespace rig_node_test
